// The code pages documents name, decoded alike on every platform: on Windows by the system's
// converter, elsewhere by Qt's, and 1250 by our own table everywhere.
#include "platform/core/CodePage.h"

#include "platform/core/Cp1250.h"
#include "tests/support/CaseName.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

struct CodePageCase
{
    const char *name;
    int codePage;
    QByteArray bytes;
    QString text;
};

void PrintTo(const CodePageCase &c, std::ostream *os)
{
    *os << c.name;
}

class CodePages : public ::testing::TestWithParam<CodePageCase>
{
};

TEST_P(CodePages, DecodeToTheirLetters)
{
    const CodePageCase &c = GetParam();
    EXPECT_EQ(CodePage::decode(c.bytes, c.codePage), c.text);
    // Into a string that held a longer run, as the reader decodes run after run: the run alone,
    // whether the string owns its storage or a copy of the earlier run still shares it.
    const QString longer = QStringLiteral("an earlier, longer run of text");
    QString owned = longer;
    owned.detach();
    CodePage::decodeInto(c.bytes, c.codePage, owned);
    EXPECT_EQ(owned, c.text);
    QString shared = longer;
    CodePage::decodeInto(c.bytes, c.codePage, shared);
    EXPECT_EQ(shared, c.text);
    EXPECT_EQ(longer, QStringLiteral("an earlier, longer run of text"));
}

INSTANTIATE_TEST_SUITE_P(
    , CodePages,
    ::testing::Values(
        CodePageCase {"CentralEuropean", 1250, "Zwyk\xb3y \xb9\xe6\xea",
                      QStringLiteral("Zwykły ąćę")},
        CodePageCase {"Cyrillic", 1251, "\xcf\xf0\xe8\xe2\xe5\xf2", QStringLiteral("Привет")},
        CodePageCase {"Western", 1252, "caf\xe9 \x80", QStringLiteral("café €")},
        CodePageCase {"Greek", 1253, "\xe1\xe2\xe3", QStringLiteral("αβγ")},
        CodePageCase {"Turkish", 1254, "\xfe\xf0", QStringLiteral("şğ")},
        CodePageCase {"Baltic", 1257, "\xe0\xe8", QStringLiteral("ąč")},
        CodePageCase {"Thai", 874, "\xa1", QStringLiteral("ก")},
        CodePageCase {"Japanese", 932, "\x93\xfa\x96\x7b", QStringLiteral("日本")},
        CodePageCase {"SimplifiedChinese", 936, "\xd6\xd0\xce\xc4", QStringLiteral("中文")},
        CodePageCase {"Korean", 949, "\xc7\xd1", QStringLiteral("한")},
        CodePageCase {"TraditionalChinese", 950, "\xa4\xa4", QStringLiteral("中")},
        CodePageCase {"DosLatinUs", 437, "\x82", QStringLiteral("é")},
        CodePageCase {"MacRoman", 10000, "\x8e", QStringLiteral("é")},
        CodePageCase {"UnknownReadAsWestern", 12345, "caf\xe9", QStringLiteral("café")},
        CodePageCase {"AsciiUnchanged", 932, "a\\b~", QStringLiteral("a\\b~")}),
    NameCaseByItsName());

TEST(Cp1250, EveryByteComesBackFromItsLetter)
{
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString letter = Cp1250::decode(QByteArrayView(&byte, 1));
        ASSERT_EQ(letter.size(), 1);
        EXPECT_EQ(Cp1250::encode(letter[0]), byte) << "byte " << b;
    }
    EXPECT_FALSE(Cp1250::encode(QChar(0x0416))); // Ж is not in the code page
}

TEST(Cp1250, AgreesWithQtsConverterWhereThereIsOne)
{
    QStringDecoder icu("windows-1250");
    if (!icu.isValid())
        GTEST_SKIP() << "this Qt has no windows-1250 converter";
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    EXPECT_EQ(Cp1250::decode(all), icu.decode(all));
}

} // namespace
