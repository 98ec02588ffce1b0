#include "SaveThroughTemporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString systemError()
{
#ifdef Q_OS_WIN
    return qt_error_string(int(GetLastError()));
#else
    return qt_error_string(errno);
#endif
}

} // namespace

SaveThroughTemporary::SaveThroughTemporary(const QString &target)
{
    QFileInfo info(target);
    // A link stays a link: the file it points to gets the new content.
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    m_target = info.absoluteFilePath();
    if (info.isDir()) {
        m_error = QStringLiteral("to jest folder");
        return;
    }
    // A device or a pipe would be replaced by a plain file.
    if (info.exists() && !info.isFile()) {
        m_error = QStringLiteral("to nie jest zwykły plik");
        return;
    }
    const QString folder = info.absolutePath();
    if (!QDir(folder).exists()) {
        m_error = QStringLiteral("folder %1 nie istnieje").arg(QDir::toNativeSeparators(folder));
        return;
    }
    QTemporaryFile temporary(
        QDir(folder).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX.part")));
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        m_error = temporary.errorString();
        return;
    }
    m_temporary = temporary.fileName();
}

SaveThroughTemporary::~SaveThroughTemporary()
{
    Discard();
}

void SaveThroughTemporary::Discard()
{
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
}

bool SaveThroughTemporary::Commit()
{
    if (!Ready())
        return false;
    {
        // What the writer left in the system's buffers reaches the disk before the rename, so
        // a late write error (a full network share, say) still counts as one.
        QFile written(m_temporary);
        if (!written.open(QIODevice::ReadWrite)) {
            m_error = written.errorString();
            Discard();
            return false;
        }
#ifndef Q_OS_WIN
        if (::fsync(written.handle()) != 0) {
            m_error = systemError();
            Discard();
            return false;
        }
#endif
    }
#ifdef Q_OS_WIN
    if (QFile::exists(m_target))
        QFile::setPermissions(m_temporary, QFile::permissions(m_target));
    const bool renamed = MoveFileExW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_temporary).utf16()),
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_target).utf16()),
        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    // The temporary file is private to its owner; the saved one gets the old file's mode, or
    // what the user's umask gives a new file.
    struct stat old;
    mode_t mode;
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(m_temporary).constData(), mode);
    const bool renamed = std::rename(QFile::encodeName(m_temporary).constData(),
                                     QFile::encodeName(m_target).constData()) == 0;
#endif
    if (!renamed) {
        m_error = systemError();
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}
