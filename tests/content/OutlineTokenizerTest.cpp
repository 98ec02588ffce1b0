// The checker's own RTF reading: tokens as written, and malformed input refused with an error.
#include "OutlineTokenizer.h"

#include "RtfOutline.h"

#include <gtest/gtest.h>

using namespace ContentCheck;

namespace {

QString tokens(const QByteArray &rtf)
{
    OutlineTokenizer t(rtf);
    QStringList out;
    for (OutlineToken token = t.next(); token.kind != OutlineToken::End; token = t.next()) {
        switch (token.kind) {
        case OutlineToken::GroupStart:
            out << QStringLiteral("{");
            break;
        case OutlineToken::GroupEnd:
            out << QStringLiteral("}");
            break;
        case OutlineToken::ControlWord:
            out << QLatin1Char('\\') + QString::fromLatin1(token.word) +
                    (token.hasParameter ? QString::number(token.parameter) : QString());
            break;
        case OutlineToken::ControlSymbol:
            out << QStringLiteral("\\%1").arg(QLatin1Char(token.symbol));
            break;
        case OutlineToken::HexByte:
            out << QStringLiteral("'%1").arg(token.byte, 2, 16, QLatin1Char('0'));
            break;
        case OutlineToken::Text:
            out << QLatin1Char('"') + QString::fromLatin1(token.text) + QLatin1Char('"');
            break;
        case OutlineToken::Binary:
            out << QStringLiteral("bin:%1").arg(token.text.size());
            break;
        case OutlineToken::End:
            break;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(OutlineTokenizer, CutsBytesIntoTokens)
{
    struct Case
    {
        const char *rtf, *tokens;
    } cases[] = {
        {"{\\rtf1\\b0 ab\\'B9\\par}", "{ \\rtf1 \\b0 \"ab\" 'b9 \\par }"},
        {"\\fi-200\\li200 x", "\\fi-200 \\li200 \"x\""},
        {"a\r\nb", "\"a\" \"b\""}, // line ends are not text
        {"\\*\\~\\{", "\\* \\~ \\{"},
        {"{\\bin3 {}x}", "{ bin:3 }"}, // binary data is not tokenized
        {"\\par  two", "\\par \" two\""}, // only the first space delimits the word
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokens(c.rtf), QString::fromLatin1(c.tokens)) << c.rtf;
}

TEST(RtfOutline, RefusesMalformedDocuments)
{
    const QByteArray deep = QByteArray(300, '{') + QByteArray(300, '}');
    const QByteArray cases[] = {
        "", // nothing
        "plain text", // not RTF
        "{\\rtf1 open", // unclosed group
        "{\\rtf1}}", // ... then the reader stops at the end of the document
        "{\\rtf1 \\'4", // escape cut off
        "{\\rtf1 \\'zz}", // escape without hex digits
        "{\\rtf1 {\\bin99 ab}}", // binary data past the end
        "{\\rtf1 \\fs123456789012}", // parameter out of range
        "{\\rtf1 \\", // backslash at the end
        deep, // nesting too deep
    };
    for (const QByteArray &rtf : cases) {
        if (rtf == "{\\rtf1}}") {
            // What follows the closing brace is not part of the document.
            const RtfOutline outline = RtfOutline::read(rtf);
            EXPECT_EQ(outline.end, 7);
            continue;
        }
        EXPECT_THROW(RtfOutline::read(rtf), RtfSyntaxError) << rtf.left(40).constData();
    }
}

TEST(RtfOutline, ReadsTablesParagraphsAndCharacterSets)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238{\\*"
                           "\\fname Arial;}Arial CE;}"
                           "{\\f1\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red0\\green0\\blue128;}"
                           "{\\stylesheet{Normal;}}\\pard\\qc\\b\\f0\\fs16 Pr\\'b9d\\par\\pard\\f1 "
                           "x\\'b9\\tab y\\par}";
    const RtfOutline outline = RtfOutline::read(rtf);
    ASSERT_EQ(outline.fonts.size(), 2);
    EXPECT_EQ(outline.fonts[0].name, QStringLiteral("Arial CE"));
    EXPECT_EQ(outline.fonts[0].alternative, QStringLiteral("Arial"));
    EXPECT_EQ(outline.fonts[1].charset, 0);
    ASSERT_EQ(outline.colours.size(), 2);
    EXPECT_FALSE(outline.colours[0].has_value());
    EXPECT_EQ(*outline.colours[1], QColor(0, 0, 128));
    EXPECT_TRUE(outline.destinations.contains("stylesheet"));
    ASSERT_EQ(outline.paragraphs.size(), 2);
    EXPECT_EQ(outline.paragraphs[0].text, QStringLiteral("Prąd"));
    EXPECT_TRUE(outline.paragraphs[0].centred);
    EXPECT_EQ(outline.paragraphs[0].sizes, QSet<int> {16});
    EXPECT_FALSE(outline.paragraphs[1].centred);
    EXPECT_EQ(outline.paragraphs[1].text.size(), 4); // the tab counts as one character
    // A Polish letter in the character-set-0 font is reported.
    ASSERT_EQ(outline.faults.size(), 1);
    EXPECT_TRUE(outline.faults[0].contains(QStringLiteral("character set 0")));
}
