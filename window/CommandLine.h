#pragma once

// The program's command line, read before any application object exists: --help and --version
// must answer without a display, and a wrong argument must end the start before a window opens.

#include "FormScale.h"

#include <QString>
#include <QStringList>

struct StartRequest
{
    enum class Action {
        Run, // open the window
        ShowHelp, // print `output` on stdout, exit 0
        ShowVersion, // print `output` on stdout, exit 0
        Refuse, // print `output` (the fault, then the usage) on stderr, exit 2
        WritePdf, // write `pdfFile` (the whole book, or `sheet`) with no display, then exit
    };
    Action action = Action::Run;
    int scale = Form::OriginalScale; // the window's start scale in percent, a zoom step
    QString output;
    QString pdfFile;
    QString sheet; // empty: the whole book
};

// `arguments` as main gets them, the program's own name first. Qt's own options (-platform,
// -style, -session and the rest) are let through for the application object to take.
StartRequest ReadCommandLine(const QStringList &arguments);

// The version line of --version: "Wzornik 1.1 (1.1.0)", the short form as the about sheet and
// the window write it, then the package's full version.
QString VersionText();

// The version as the program shows it to its users: "1.1" for the package version 1.1.0.
QString ShortVersion();

// A parse error of QCommandLineParser (`qtError`, in Qt's English; `unknownOptions` as the
// parser lists them) as the program's own Polish message; a message it does not know stays as is.
QString PolishParserError(const QString &qtError, const QStringList &unknownOptions);

// Writes the request's `output` where its action says, stdout or stderr. A Windows program
// built for the desktop starts with neither: it then writes to the console of the command
// line that started it, when there is one.
void PrintAnswer(const StartRequest &request);
