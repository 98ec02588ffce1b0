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
        // A pipe or a file gets UTF-8: the ANSI code page would lose the Polish letters of
        // every answer wherever it is not 1250.
        const QByteArray bytes = text.toUtf8();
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
    return QStringLiteral("Wzornik %1 (%2)\n").arg(ShortVersion(), QStringLiteral(WZORNIK_VERSION));
}

QString ShortVersion()
{
    return QStringLiteral(WZORNIK_SHORT_VERSION);
}

QString PolishParserError(const QString &qtError, const QStringList &unknownOptions)
{
    // The parser's messages come from Qt's catalogue, which no application object serves yet
    // this early; the program says them in its own words, as everything else it says.
    const auto quoted = [](const QString &name) {
        return QStringLiteral("\u201E%1\u201D").arg(name);
    };
    if (unknownOptions.size() == 1)
        return QStringLiteral("nieznana opcja %1.").arg(quoted(unknownOptions.first()));
    if (unknownOptions.size() > 1) {
        QStringList names;
        for (const QString &name : unknownOptions)
            names.append(quoted(name));
        return QStringLiteral("nieznane opcje: %1.").arg(names.join(QStringLiteral(", ")));
    }
    static const struct
    {
        const char *qtStart;
        const char *polish;
    } templates[] = {
        {"Missing value after '", "brak wartości po %1."},
        {"Unexpected value after '", "zbędna wartość po %1."},
    };
    for (const auto &entry : templates) {
        const QLatin1String start(entry.qtStart);
        if (qtError.startsWith(start) && qtError.endsWith(QLatin1String("'."))) {
            const QString name = qtError.mid(start.size(), qtError.size() - start.size() - 2);
            return QString::fromUtf8(entry.polish).arg(quoted(name));
        }
    }
    return qtError;
}

StartRequest ReadCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wzornik: zbiór wzorów fizycznych."));
    // Qt's own options are written with one dash (-platform xcb); ours take one or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Pokazuje tę pomoc i kończy."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Pokazuje wersję programu i kończy."));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Okno w skali PROCENT (%1).").arg(scaleSteps()),
                                   QStringLiteral("PROCENT"));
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
        // Qt's helpText() frames the lines in English ("Usage:", "[options]", "Options:").
        QString text = parser.helpText();
        text = text.mid(text.indexOf('\n'));
        text.replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nOpcje:\n"));
        return QStringLiteral("Użycie: %1 [opcje]").arg(program) + text;
    };
    const auto refuse = [&](const QString &fault) {
        StartRequest request;
        request.action = StartRequest::Action::Refuse;
        request.output = program + QStringLiteral(": ") + fault + QStringLiteral("\n\n") + usage();
        return request;
    };

#ifdef Q_OS_WIN
    // "/?" asks for the help on Windows, as it does of the system's own commands.
    if (arguments.size() == 2 && arguments.at(1) == QLatin1String("/?")) {
        StartRequest request;
        request.action = StartRequest::Action::ShowHelp;
        request.output = usage();
        return request;
    }
#endif
    if (!parser.parse(arguments))
        return refuse(PolishParserError(parser.errorText(), parser.unknownOptionNames()));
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
        return refuse(QStringLiteral("zbędny argument \u201E%1\u201D: program nie otwiera plików.")
                          .arg(parser.positionalArguments().first()));
    }
    if (parser.isSet(scale)) {
        bool number = false;
        const int percent = parser.value(scale).toInt(&number);
        if (!number || !Form::IsScaleStep(percent)) {
            return refuse(QStringLiteral("--scale %1: skala to jedna z wartości %2 (w procentach).")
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
