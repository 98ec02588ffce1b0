#include "window/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = StartRequest::Action;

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
        int scale;
    };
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
    EXPECT_TRUE(help.startsWith("Usage: wzornik [options]")) << help.toStdString();
    for (const char *option : {"--help", "--version", "--scale <PERCENT>", "100, 125,"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    for (const char *hidden : {"platform", "session", "stylesheet", "<executable_name>"})
        EXPECT_FALSE(help.contains(QLatin1String(hidden))) << hidden;
}

TEST(CommandLine, VersionIsTheProductsVersion)
{
    EXPECT_EQ(read({"--version"}).output, "Wzornik 1.1.0\n");
}

TEST(CommandLine, RefusalNamesTheFaultThenGivesTheUsage)
{
    struct Case
    {
        QStringList arguments;
        const char *fault;
    };
    const Case cases[] = {
        {{"--bogus"}, "wzornik: Unknown option 'bogus'."},
        {{"plik.rtf"}, "wzornik: unexpected argument 'plik.rtf'"},
        {{"--scale"}, "wzornik: Missing value after '--scale'."},
        {{"--scale", "120"},
         "wzornik: --scale 120: the scale is one of 100, 125, 150, 175, 200, "
         "250, 300 (percent)."},
    };
    for (const Case &c : cases) {
        const QString output = read(c.arguments).output;
        EXPECT_TRUE(output.startsWith(QString::fromUtf8(c.fault))) << output.toStdString();
        EXPECT_TRUE(output.contains("\n\nUsage: wzornik [options]")) << output.toStdString();
    }
}

} // namespace
