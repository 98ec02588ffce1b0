/*
 * Checks what a path is before touching its contents, then reads a file whole within a size limit.
 * Both public functions rest on notRegular, which returns a reason and reports existence
 * separately: ReadRegularFile takes a missing file as a failure, while OutputPathProblem accepts
 * it as an output yet to be made. Problems come back as text, and an empty string means there is
 * none.
 */
#include "content/tools/pack/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#endif

namespace {

// What the path is, when it is not a regular file; empty for a regular file.
QString notRegular(const QString &path, bool *exists)
{
#ifdef Q_OS_UNIX
    struct stat info;
    // stat follows links, so a link to a regular file passes. It opens nothing, so a FIFO cannot
    // block here.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        *exists = false;
        return qt_error_string(errno);
    }
    *exists = true;
    if (S_ISREG(info.st_mode))
        return QString();
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("not a regular file (a folder)");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("not a regular file (a FIFO)");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("not a regular file (a device)");
    return QStringLiteral("not a regular file");
#else
    const QFileInfo info(path);
    *exists = info.exists();
    if (!*exists)
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("not a regular file (a folder)");
    return info.isFile() ? QString() : QStringLiteral("not a regular file");
#endif
}

} // namespace

QString ReadRegularFile(const QString &path, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    bool exists = false;
    if (const QString problem = notRegular(path, &exists); !problem.isEmpty())
        return problem;
    QFile file(path);
    if (file.size() > limit)
        return QStringLiteral("larger than %1 MiB (%2 bytes)")
            .arg(limit / (1024 * 1024))
            .arg(file.size());
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // For a size of 100, 101 bytes are asked for: a file that grew gives 101 and one that shrank
    // fewer than 100, so either differs from the size. An empty file gives 0 and passes.
    const qint64 size = file.size();
    // One byte past the size tells a file that grows while it is read.
    bytes = file.read(std::min(size, limit) + 1);
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (bytes.size() != size) {
        bytes.clear();
        return QStringLiteral("changed while it was read");
    }
    return QString();
}

QString OutputPathProblem(const QString &path)
{
    bool exists = false;
    const QString problem = notRegular(path, &exists);
    return exists ? problem : QString();
}
