// Reading the sheets' source text.

#include "SheetSource.h"

#include "TexRenderer.h"

#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StartsWith;
using ::testing::ThrowsMessage;

TEST(SheetSource, ReadsSheetsSectionsSubHeadingsAndTable)
{
    const QByteArray text = "# comment\n"
                            "= Prąd stały\r\n"
                            "\n"
                            "Prawo Ohma\n"
                            "    I = \\frac{U}{R}\n"
                            "    U = IR\n"
                            "Łączenie oporników\n"
                            "  * Połączenie szeregowe\n"
                            "    R = R_1 + R_2\n"
                            "  * Połączenie równoległe\n"
                            "    \\frac{1}{R} = \\frac{1}{R_1}\n"
                            "= Przedrostki\n"
                            "| Mnożnik | Przedrostek | Oznaczenie\n"
                            "| 10^-6 | mikro | µ\n";
    const QList<SheetSource> sheets = SheetSources::parse(text);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].title, QStringLiteral("Prąd stały"));
    ASSERT_EQ(sheets[0].sections.size(), 2);
    EXPECT_EQ(sheets[0].sections[0].formulas,
              QStringList({QStringLiteral("I = \\frac{U}{R}"), QStringLiteral("U = IR")}));
    ASSERT_EQ(sheets[0].sections[1].subSections.size(), 2);
    EXPECT_EQ(sheets[0].sections[1].subSections[1].heading,
              QStringLiteral("Połączenie równoległe"));
    EXPECT_EQ(sheets[0].formulas().size(), 4);
    EXPECT_FALSE(sheets[0].isTable());
    ASSERT_TRUE(sheets[1].isTable());
    ASSERT_EQ(sheets[1].table.rows.size(), 1);
    EXPECT_EQ(sheets[1].table.rows[0].exponent, QStringLiteral("-6"));
    EXPECT_EQ(sheets[1].table.rows[0].symbol, QString(QChar(0x00b5)));
}

TEST(SheetSource, FaultsNameTheirLine)
{
    struct Case
    {
        const char *text;
        int line;
    };
    const Case cases[] = {
        {"Prawo\n", 1}, // before any sheet
        {"= A\nHeading\n  I = U/R\n", 3}, // two-space indent
        {"= A\n    x = 1\n", 2}, // formula before a heading
        {"= A\nAb\n    x\n", 2}, // heading too short
        {"= A\nHeading\n    a\n    b\n    c\n", 5}, // three formulas
        {"= A\nHeading\n  * Sub one\n  * Sub two\n    x\n", 4}, // sub-heading without formula
        {"= A\nHeading\n  * Sub one\n    x\nNext\n    y\n", 5}, // one sub-heading alone
        {"= A\nHeading\n    x\n\tx\n", 4}, // a tab
        {"= A\nHeading\n    x \n", 3}, // trailing space
        {"= A\nHeading\n= B\nOther\n    y\n", 3}, // heading without formula
        {"= A\n| a | b\n", 2}, // two columns
        {"= A\n| a | b | c\n| 1e9 | giga | G\n", 3}, // not 10^N
        {"= A\n", 2}, // empty sheet
        {"= A\n| a | b | c\n| 10^3 | kilo | k\nHeading\n", 4}, // heading in the table sheet
    };
    for (const Case &c : cases) {
        EXPECT_THAT([&] { SheetSources::parse(c.text); },
                    ThrowsMessage<SourceError>(StartsWith("line " + std::to_string(c.line) + ":")))
            << c.text;
    }
    EXPECT_THROW(SheetSources::parse("= A\xff\n"), SourceError);
}

} // namespace

namespace {

// The LaTeX document: one display formula a page, so page i is formula i; TeX input must be
// ASCII (a pasted "−" or "°" would break the run far from its line).
TEST(TexDocument, OneFormulaAPageAndAsciiOnly)
{
    const QByteArray tex =
        TexRenderer::document({QStringLiteral("E = mc^2"), QStringLiteral("p = mv")});
    EXPECT_TRUE(tex.startsWith("\\documentclass[10pt]{article}\n"));
    EXPECT_EQ(tex.count("\\clearpage"), 2);
    const QList<QByteArray> lines = tex.split('\n');
    ASSERT_GT(lines.size(), 11);
    EXPECT_EQ(lines[9], "\\[E = mc^2\\]\\clearpage"); // line 10: the first formula
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "\\[p = mv\\]\\clearpage"); // line 12: the second
    // No script smaller than 7 points, in a formula (10 points) or its condition (9).
    EXPECT_TRUE(tex.contains("\\DeclareMathSizes{10}{10}{7}{7}\n\\DeclareMathSizes{9}{9}{7}{7}\n"));
    // The preamble defines the macros the sources write their conditions with.
    EXPECT_TRUE(tex.contains("\\newcommand{\\condition}"));
    EXPECT_TRUE(tex.contains("\\newcommand{\\withcondition}"));
    EXPECT_THROW(TexRenderer::document({QStringLiteral("T = 0 °C")}), SourceError);
    EXPECT_THROW(TexRenderer::document({QStringLiteral("a \u2212 b")}), SourceError);
}

} // namespace

// The fuzz corpus starts from the real source: the build copies it beside the committed corpus
// (the fuzzer's SEEDS), and a source edit refreshes the copy at the next build.
TEST(SheetSource, FuzzCorpusHoldsTheSourceAsItStands)
{
    const auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray source =
        read(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sources/sheets.txt"));
    ASSERT_FALSE(source.isEmpty());
    EXPECT_EQ(
        read(QStringLiteral(WZORNIK_BINARY_DIR "/fuzz/sheets/corpus/sheet_source/sheets.txt")),
        source);
}
