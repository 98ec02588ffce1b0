#include "CommandLine.h"

#include "FormScale.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Options that QApplication takes out of the arguments itself; each one here, with whether it
// takes a value, so that a session manager's restart or a user's -platform still starts.
struct QtOption
{
    const char *name;
    bool takesValue;
};
constexpr QtOption QtOwnOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"display", true},
    {"geometry", true},        {"session", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"dialogs", true},
    {"fontengine", true},      {"reverse", false},
    {"widgetcount", false},
};

QString scaleSteps()
{
    QStringList steps;
    for (int step : Form::ScaleSteps)
        steps.append(QString::number(step));
    return steps.join(QStringLiteral(", "));
}

#ifdef Q_OS_WIN
// The standard handle, or the parent's console when the program was started without one (a
// desktop program run from cmd.exe or PowerShell, not redirected).
HANDLE answerHandle(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        return handle;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return nullptr;
    return CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

void writeAnswer(const QString &text, bool toErrors)
{
    const HANDLE handle = answerHandle(toErrors ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 as it is; bytes it would read in its own OEM code page.
        WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
    } else {
        const QByteArray bytes = text.toLocal8Bit();
        WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    }
}
#else
void writeAnswer(const QString &text, bool toErrors)
{
    std::FILE *stream = toErrors ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
#endif

} // namespace

void PrintAnswer(const StartRequest &request)
{
    writeAnswer(request.output, request.action == StartRequest::Action::Refuse);
}

QString VersionText()
{
    return QStringLiteral("Wzornik " WZORNIK_VERSION "\n");
}

StartRequest ReadCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wzornik: zbiór wzorów fizycznych."));
    // Qt's own options are written with one dash (-platform xcb); ours take one or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Start the window at PERCENT of its size, one of %1.").arg(scaleSteps()),
        QStringLiteral("PERCENT"));
    const QCommandLineOption pdf(QStringLiteral("pdf"),
                                 QStringLiteral("Zapisuje cały zbiór jako PDF do PLIKU i kończy."),
                                 QStringLiteral("PLIK"));
    const QCommandLineOption sheet(QStringLiteral("sheet"),
                                   QStringLiteral("Z --pdf: zapisuje tylko temat NAZWA."),
                                   QStringLiteral("NAZWA"));
    parser.addOptions({help, version, scale, pdf, sheet});
    for (const QtOption &qtOption : QtOwnOptions) {
        QCommandLineOption option(QLatin1String(qtOption.name), QString());
        if (qtOption.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // The usage line names the program as it was started; the parser would take the name from
    // an application object, which does not exist yet.
    QString program =
        arguments.isEmpty() ? QStringLiteral("wzornik") : QFileInfo(arguments.first()).fileName();
#ifdef Q_OS_WIN
    // As Windows' own commands name themselves: without the suffix that starts them anyway.
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        program.chop(4);
#endif
    const auto usage = [&] {
        const QString text = parser.helpText();
        return QStringLiteral("Usage: %1 [options]").arg(program) + text.mid(text.indexOf('\n'));
    };
    const auto refuse = [&](const QString &fault) {
        StartRequest request;
        request.action = StartRequest::Action::Refuse;
        request.output = program + QStringLiteral(": ") + fault + QStringLiteral("\n\n") + usage();
        return request;
    };

    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    StartRequest request;
    if (parser.isSet(help)) {
        request.action = StartRequest::Action::ShowHelp;
        request.output = usage();
        return request;
    }
    if (parser.isSet(version)) {
        request.action = StartRequest::Action::ShowVersion;
        request.output = VersionText();
        return request;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return refuse(QStringLiteral("unexpected argument '%1': the program takes no files.")
                          .arg(parser.positionalArguments().first()));
    }
    if (parser.isSet(scale)) {
        bool number = false;
        const int percent = parser.value(scale).toInt(&number);
        if (!number || !Form::IsScaleStep(percent)) {
            return refuse(QStringLiteral("--scale %1: the scale is one of %2 (percent).")
                              .arg(parser.value(scale), scaleSteps()));
        }
        request.scale = percent;
    }
    if (parser.isSet(sheet) && !parser.isSet(pdf))
        return refuse(QStringLiteral("--sheet: tylko razem z --pdf PLIK."));
    if (parser.isSet(pdf)) {
        if (parser.value(pdf).isEmpty())
            return refuse(QStringLiteral("--pdf: brak nazwy pliku."));
        request.action = StartRequest::Action::WritePdf;
        request.pdfFile = parser.value(pdf);
        request.sheet = parser.value(sheet);
    }
    return request;
}
