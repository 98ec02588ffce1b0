/*
 * Checks how ReadCommandLine turns an argument list into a StartRequest with an action, a scale
 * and a text to output, and how the help, the version and the refusals are worded in Polish. Most
 * tests go through `read`, which puts a program path before the arguments; the one for parser
 * messages calls PolishParserError directly. The cases are tables, and each failure names its row.
 */
#include "window/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = StartRequest::Action;

// Takes the list by value, so that adding the program's path, which stands first as in argv,
// leaves the caller's row unchanged and fit for use in the failure message.
StartRequest read(QStringList arguments)
{
    arguments.prepend(QStringLiteral("/usr/bin/wzornik"));
    return ReadCommandLine(arguments);
}

TEST(CommandLine, EachArgumentListGivesItsAction)
{
    struct Case
    {
        QStringList arguments;
        Action action;
        // The default 100 is expected wherever no scale is accepted, and beside a refusal too:
        // "--scale 200 extra" gives Refuse with 100, not 200.
        int scale;
    };
    // An option of Qt's must take its value along: in "-session 10abc --scale 125" a stray "10abc"
    // would be refused like "plik.rtf", while the row expects Run at 125. Of the scales, 120 is a
    // number but not one of the offered steps, and "duży" is no number; both are refused.
    const Case cases[] = {
        {{}, Action::Run, 100},
        {{"--scale", "200"}, Action::Run, 200},
        {{"--scale=150"}, Action::Run, 150},
        {{"-scale", "300"}, Action::Run, 300},
        {{"--help"}, Action::ShowHelp, 100},
        {{"-h"}, Action::ShowHelp, 100},
        {{"--version"}, Action::ShowVersion, 100},
        {{"-v"}, Action::ShowVersion, 100},
        // Help wins over anything else asked for beside it.
        {{"--version", "--help"}, Action::ShowHelp, 100},
        // Qt's own options go through to the application object, with their values.
        {{"-platform", "offscreen"}, Action::Run, 100},
        {{"--platform", "xcb", "-style=Fusion", "-reverse"}, Action::Run, 100},
        {{"-session", "10abc", "--scale", "125"}, Action::Run, 125},
        {{"--bogus"}, Action::Refuse, 100},
        {{"-x"}, Action::Refuse, 100},
        {{"plik.rtf"}, Action::Refuse, 100},
        {{"--scale", "200", "extra"}, Action::Refuse, 100},
        {{"--scale"}, Action::Refuse, 100},
        {{"--scale", "120"}, Action::Refuse, 100},
        {{"--scale", "duży"}, Action::Refuse, 100},
        {{"--help=yes"}, Action::Refuse, 100},
    };
    for (const Case &c : cases) {
        const StartRequest request = read(c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.action, c.action) << shown;
        EXPECT_EQ(request.scale, c.scale) << shown;
    }
}

TEST(CommandLine, HelpNamesTheProgramAndItsOptionsButNotQts)
{
    const QString help = read({"--help"}).output;
    EXPECT_TRUE(help.startsWith("Użycie: wzornik [opcje]")) << help.toStdString();
    for (const char *line : {"\nOpcje:\n", "--help", "Pokazuje tę pomoc", "--version",
                             "--scale <PROCENT>", "(100, 125, 150, 175, 200, 250, 300)"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line;
    // Nothing of Qt's English frame is left.
    for (const char *english : {"Usage", "Options", "Show", "Displays"})
        EXPECT_FALSE(help.contains(QLatin1String(english))) << english;
    // Options such as -platform and -session are accepted, as the table above shows, yet the help
    // must not list them.
    for (const char *hidden : {"platform", "session", "stylesheet", "<executable_name>"})
        EXPECT_FALSE(help.contains(QLatin1String(hidden))) << hidden;
}

TEST(CommandLine, VersionIsTheProductsVersion)
{
    // The long form ends in a line break, ready to be printed. The short version leaves out the
    // third number: 1.1.0 gives "1.1".
    EXPECT_EQ(read({"--version"}).output, "Wzornik 1.1 (1.1.0)\n");
    EXPECT_EQ(ShortVersion(), "1.1");
}

TEST(CommandLine, ParserErrorsAreSaidInPolish)
{
    struct Case
    {
        const char *qtError;
        // The names to quote for unknown options, handed over beside the message. Their number
        // picks the wording: one gives "nieznana opcja", two give "nieznane opcje" with a comma
        // between them. The other messages need none.
        QStringList unknown;
        const char *polish;
    };
    const Case cases[] = {
        {"Unknown option 'bogus'.", {"bogus"}, "nieznana opcja „bogus”."},
        {"Unknown options: a, b.", {"a", "b"}, "nieznane opcje: „a”, „b”."},
        {"Missing value after '--scale'.", {}, "brak wartości po „--scale”."},
        {"Unexpected value after '--help=yes'.", {}, "zbędna wartość po „--help=yes”."},
        // A message the program does not know is passed on rather than lost.
        {"Something new.", {}, "Something new."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PolishParserError(QString::fromUtf8(c.qtError), c.unknown),
                  QString::fromUtf8(c.polish))
            << c.qtError;
}

TEST(CommandLine, RefusalNamesTheFaultThenGivesTheUsage)
{
    struct Case
    {
        QStringList arguments;
        const char *fault;
    };
    const Case cases[] = {
        {{"--bogus"}, "wzornik: nieznana opcja „bogus”."},
        {{"plik.rtf"}, "wzornik: zbędny argument „plik.rtf”"},
        {{"--scale"}, "wzornik: brak wartości po „--scale”."},
        {{"--help=yes"}, "wzornik: zbędna wartość po „--help”."},
        {{"--scale", "120"},
         "wzornik: --scale 120: skala to jedna z wartości 100, 125, 150, 175, 200, "
         "250, 300 (w procentach)."},
    };
    for (const Case &c : cases) {
        const QString output = read(c.arguments).output;
        // Only the start is compared, because the usage follows in the same text.
        EXPECT_TRUE(output.startsWith(QString::fromUtf8(c.fault))) << output.toStdString();
        // The two line breaks put an empty line between the fault and the usage.
        EXPECT_TRUE(output.contains("\n\nUżycie: wzornik [opcje]")) << output.toStdString();
    }
}

} // namespace
