#pragma once

// The pack tool's files: it reads and writes regular files only. A device would feed it without
// end (/dev/zero), a FIFO would hang it, and a device as the output would be replaced by a
// plain file; a document over the bound is refused before a byte of it is read.

#include <QByteArray>
#include <QString>

constexpr qint64 MaxPackInput = qint64(2) * 1024 * 1024 * 1024; // 2 GiB

// Reads the whole of `path` into `bytes`. Empty on success, else why not ("not a regular file
// (a FIFO)", "larger than 2 GiB (…)", the system's reason).
QString ReadRegularFile(const QString &path, QByteArray &bytes, qint64 limit = MaxPackInput);

// Why `path` cannot take the tool's output: it exists and is not a regular file. Empty when it
// can.
QString OutputPathProblem(const QString &path);
