/*
 * Runs a program and returns its standard output, decoded as UTF-8, by one of two routes chosen at
 * run time. Ordinarily QProcess starts the program and waits for it. Where kernel32 exports Wine's
 * path function, a Unix shell is started instead, drive-letter arguments become Unix paths, and
 * the answer is read from a scratch file once the shell has renamed it into place. On both routes
 * a program that doesn't end within TimeoutMs is reported as a test failure.
 */
#include "HostTool.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

constexpr int TimeoutMs = 30000;

#ifdef Q_OS_WIN
// Wine's kernel32 names the Linux path of a Windows one; Windows itself has no such function.
using UnixFileName = char *(__cdecl *)(const wchar_t *);

UnixFileName unixFileNameFunction()
{
    // Looked up once per process. Null means the export is absent, and RunHostTool then takes the
    // QProcess route.
    static const auto function = reinterpret_cast<UnixFileName>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    return function;
}

QString unixPath(const QString &windowsPath)
{
    char *name = unixFileNameFunction()(reinterpret_cast<const wchar_t *>(windowsPath.utf16()));
    if (name == nullptr)
        return windowsPath;
    const QString path = QString::fromUtf8(name);
    // The name lies on the process heap, so it is released there, after path has taken its copy.
    HeapFree(GetProcessHeap(), 0, name);
    return path;
}

// One argument of a Windows command line, as the C runtime's parser reads it back.
QString quoted(const QString &argument)
{
    QString out = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // Backslashes are special just before a quote: there each is doubled and one more escapes
        // the quote, so one backslash and a quote come out as three and a quote.
        if (c == QLatin1Char('"'))
            out += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            out += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        out += c;
    }
    // A trailing run is doubled as well, or its last backslash would escape the closing quote.
    out += QString(backslashes * 2, QLatin1Char('\\')) + QLatin1Char('"');
    return out;
}

QString runUnderWine(const QString &program, const QStringList &arguments)
{
    QTemporaryDir scratch;
    const QString output = scratch.filePath(QStringLiteral("output"));
    // The shell writes beside the answer and renames it once the program has ended.
    QStringList argv {
        QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("\"$0\" \"$@\" >\"$OUT.part\" 2>/dev/null; mv \"$OUT.part\" \"$OUT\"")};
    argv << program;
    for (const QString &argument : arguments) {
        const bool windowsPath = argument.size() > 2 && argument.at(1) == QLatin1Char(':');
        argv << (windowsPath ? unixPath(argument) : argument);
    }
    QString commandLine;
    for (const QString &argument : argv)
        commandLine += quoted(argument) + QLatin1Char(' ');
    // The block is a series of null-terminated entries closed by an extra null. It replaces the
    // inherited environment, so PATH has to be given here.
    const QString environment = QStringLiteral("OUT=%1").arg(unixPath(output)) + QChar(0) +
        QStringLiteral("PATH=/usr/bin:/bin") + QChar(0) + QChar(0);

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    // CreateProcessW may write into its command line, hence a mutable copy.
    std::wstring line = commandLine.toStdWString();
    const std::wstring shell = QStringLiteral("Z:\\bin\\sh").toStdWString();
    if (!CreateProcessW(
            shell.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
            const_cast<wchar_t *>(reinterpret_cast<const wchar_t *>(environment.utf16())), nullptr,
            &startup, &process)) {
        ADD_FAILURE() << program.toStdString() << " did not start under Wine";
        return {};
    }
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    QDeadlineTimer deadline(TimeoutMs);
    // The rename comes after the program's end, so the file's existence is the signal that it is
    // complete.
    while (!QFile::exists(output)) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << program.toStdString() << " did not end";
            return {};
        }
        QThread::msleep(20);
    }
    QFile file(output);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}
#endif

} // namespace

QString RunHostTool(const QString &program, const QStringList &arguments)
{
#ifdef Q_OS_WIN
    if (unixFileNameFunction() != nullptr)
        return runUnderWine(program, arguments);
#endif
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(TimeoutMs)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
