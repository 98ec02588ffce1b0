#include "platform/richedit/RtfReader.h"

#include "SheetGenerator.h"
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfError.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct Picture
{
    QTextImageFormat format;
    QImage image;
};

QList<Picture> pictures(const QTextDocument &document)
{
    QList<Picture> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                out.append({image,
                            document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                                .value<QImage>()});
            }
        }
    }
    return out;
}

int placeholders(const QTextDocument &document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().objectType() == PicturePlaceholder::ObjectType;
    return count;
}

TEST(RtfReader, ReadsAWholeSheetWithEveryPictureAtItsGoalSize)
{
    SheetGenerator::Options options;
    options.pictureSizes = {QSize(200, 40), QSize(360, 66)};
    const QByteArray sheet = SheetGenerator::sheet(options);
    QTextDocument document;
    RtfReader::read(sheet, document);

    const QList<Picture> found = pictures(document);
    ASSERT_EQ(found.size(), 18);
    // A narrow picture is shown at its own size; a wide one reduced to 3990 twips.
    EXPECT_EQ(found[0].format.width(), 200);
    EXPECT_EQ(found[0].format.height(), 40);
    EXPECT_EQ(found[0].image.size(), QSize(200, 40));
    EXPECT_EQ(found[1].format.width(), 266);
    EXPECT_NEAR(found[1].format.height(), 52.8, 1e-9);
    EXPECT_EQ(found[1].image.size(), QSize(266, 53));
    EXPECT_EQ(placeholders(document), 0);

    const QStringList lines = DocumentDump::text(document).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("Stałe fizyczne"));
    EXPECT_EQ(lines[2], QStringLiteral("Przyspieszenie ziemskie"));
    // Nothing after the closing brace (CR LF NUL) shows, and no empty paragraph ends it.
    EXPECT_EQ(document.lastBlock().text(), QString(QChar::ObjectReplacementCharacter));
}

TEST(RtfReader, ScalesPicturesOnceForTheDevicePixelRatio)
{
    SheetGenerator::Options options;
    options.pictures = 1;
    options.pictureSizes = {QSize(100, 20)};
    QTextDocument document;
    RtfReadOptions read;
    read.devicePixelRatio = 2;
    RtfReader::read(SheetGenerator::sheet(options), document, read);
    const QList<Picture> found = pictures(document);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].format.width(), 100);
    EXPECT_EQ(found[0].image.size(), QSize(200, 40));
    EXPECT_EQ(found[0].image.devicePixelRatio(), 2);
}

TEST(RtfReader, TextOnlyReadingTakesNoPictureIn)
{
    QTextDocument document;
    RtfReadOptions options;
    options.allowObjects = false;
    RtfReader::read(SheetGenerator::sheet({}), document, options);
    EXPECT_TRUE(pictures(document).isEmpty());
    EXPECT_EQ(placeholders(document), 0);
    EXPECT_TRUE(DocumentDump::text(document).startsWith(
        QStringLiteral("Stałe fizyczne\n\nPrzyspieszenie ziemskie\n")));
}

TEST(RtfReader, PicturesBeyondTheDocumentsPixelBudgetBecomePlaceholders)
{
    // Each 1-pixel bitmap is shown at 2600 x 2600 pixels: three fit the budget, the
    // fourth would not.
    const QByteArray pixel = "{\\pict\\dibitmap0\\picwgoal39000\\pichgoal39000 "
                             "2800000001000000010000000100180000000000000000000000000000000000"
                             "000000000000000000000000ff00}";
    QTextDocument document;
    RtfReader::read("{\\rtf1 " + pixel + pixel + pixel + pixel + " tekst}", document);
    EXPECT_EQ(pictures(document).size(), 3);
    EXPECT_EQ(placeholders(document), 1);
    EXPECT_TRUE(document.toPlainText().endsWith(QStringLiteral(" tekst")));
}

// Which stand-in a machine shows depends on the fonts it has, so the test holds each document
// font to the family its Windows base name resolves to here, whatever that is: the script
// variants ("Arial CE", "Times New Roman Cyr") and "MS Sans Serif" look like "Arial" and
// "Times New Roman", never like an unknown name's fallback.
TEST(RtfReader, MapsWindowsFontNamesToTheStandInsOfTheirBaseNames)
{
    QTextDocument document;
    RtfReader::read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset238{\\*\\fname Arial;}Arial CE;}"
                    "{\\f1 MS Sans Serif;}{\\f2\\fcharset204 Times New Roman Cyr;}}a\\f1 b\\f2 c}",
                    document);
    const QTextBlock block = document.begin();
    QStringList shown;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        shown << QFontInfo(it.fragment().charFormat().font()).family();
    const auto standIn = [](const char *windows) {
        return QFontInfo(QFont(QString::fromLatin1(windows))).family();
    };
    EXPECT_EQ(shown, QStringList({standIn("Arial"), standIn("Arial"), standIn("Times New Roman")}));
}

TEST(RtfReader, LeavesTheProcessWideFontSubstitutionsAsStartUpSetThem)
{
    // The test main installed them; installing again and reading a document with fonts
    // the table does not know change nothing.
    const QStringList before = QFont::substitutions();
    InstallFontSubstitutes();
    QTextDocument document;
    RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Arial Baltic;}{\\f1 Nieznana;}}a\\f1 b}", document);
    EXPECT_EQ(QFont::substitutions(), before);
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Nieznana")), QStringList());
    // Qt keeps the names in lower case. The form's fonts fall back to a second family
    // where the first is missing.
    const QStringList formStandIns {QStringLiteral("liberation sans"),
                                    QStringLiteral("dejavu sans")};
#ifdef Q_OS_WIN
    // Windows has the form's own fonts: they are left to it, and a script variant is read in
    // the family it names first.
    EXPECT_EQ(QFont::substitutes(QStringLiteral("MS Sans Serif")), QStringList());
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Arial")), QStringList());
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Arial Baltic")),
              QStringList({QStringLiteral("arial")}) + formStandIns);
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Times New Roman Cyr")),
              QStringList({QStringLiteral("times new roman"), QStringLiteral("liberation serif")}));
#else
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Arial Baltic")), formStandIns);
    EXPECT_EQ(QFont::substitutes(QStringLiteral("MS Sans Serif")), formStandIns);
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Times New Roman Cyr")),
              QStringList({QStringLiteral("liberation serif")}));
#endif
}

TEST(RtfReader, RefusesBytesThatAreNotRtf)
{
    QTextDocument document;
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("zwykły tekst"), QByteArray("{\\rt"), QByteArray("\\rtf1{}")})
        EXPECT_THROW(RtfReader::read(bytes, document), RtfError) << bytes.constData();
    EXPECT_TRUE(RtfReader::isRtf("\r\n {\\rtf1}"));
}

TEST(RtfReader, SurvivesHostileNestingWithoutLosingTheTextAroundIt)
{
    QByteArray deep = "{\\rtf1\\ansicpg1250 przed ";
    deep += QByteArray(1'000'000, '{');
    deep += "\\'9crodek";
    QTextDocument document;
    RtfReader::read(deep, document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("przed środek"));

    QByteArray balanced = "{\\rtf1 przed ";
    balanced += QByteArray(100'000, '{') + QByteArray(100'000, '}') + " po}";
    RtfReader::read(balanced, document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("przed  po"));
}

// Line ends in the RTF are not text, and a \u character's stand-in counts only what is text.
TEST(RtfReader, DropsLineEndsAndSkipsAStandInAcrossThem)
{
    const struct
    {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1 a\r\nb\nc\rd\\par}", QStringLiteral("abcd\n")},
        {"{\\rtf1\\uc2 a\\u261 x\r\ny z\\par}", QStringLiteral("a\u0105 z\n")},
        {"{\\rtf1\\uc3 \\u261 ab\r\n\r\ncd\\par}", QStringLiteral("\u0105d\n")},
        {"{\\rtf1\\uc1 \\u261\n\nx\\par}", QStringLiteral("\u0105\n")},
    };
    for (const auto &c : cases) {
        RtfReadOptions options;
        options.allowObjects = false;
        QTextDocument document;
        RtfReader::read(c.rtf, document, options);
        EXPECT_EQ(DocumentDump::text(document), c.text) << c.rtf.constData();
    }
}

// An unknown starred destination, or one of the word processors' large blocks, in each
// context it is met in: its hex never reaches the text, and what stands around it is read
// as without it.
struct SkippedBlockCase
{
    const char *context;
    QByteArray document; // BLOCK stands for the group
    QString text;
};

// GoogleTest prints the case by its name, not as the bytes of the struct.
void PrintTo(const SkippedBlockCase &c, std::ostream *out)
{
    *out << c.context;
}

class SkippedBlock : public ::testing::TestWithParam<SkippedBlockCase>
{
};

TEST_P(SkippedBlock, LeavesNoTraceInTheTextOrTheFormats)
{
    const SkippedBlockCase &c = GetParam();
    for (const QByteArray &block : {QByteArray("{\\*\\nieznany 6465616462656566}"),
                                    QByteArray("{\\*\\themedata 6465616462656566}"),
                                    QByteArray("{\\themedata 6465616462656566}")}) {
        QByteArray source = c.document;
        source.replace("BLOCK", block);
        QByteArray without = c.document;
        without.replace("BLOCK", "");
        for (const bool textOnly : {false, true}) {
            RtfReadOptions options;
            options.allowObjects = !textOnly;
            QTextDocument document;
            RtfReader::read(source, document, options);
            QTextDocument reference;
            RtfReader::read(without, reference, options);
            const QString dump = DocumentDump::dump(document);
            EXPECT_FALSE(dump.contains(QStringLiteral("6465616462656566"))) << dump.toStdString();
            QString text = c.text;
            if (textOnly)
                text.remove(QChar::ObjectReplacementCharacter);
            EXPECT_EQ(DocumentDump::text(document), text) << block.constData();
            EXPECT_EQ(dump.toStdString(), DocumentDump::dump(reference).toStdString())
                << block.constData();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, SkippedBlock,
    ::testing::Values(
        SkippedBlockCase {"body", "{\\rtf1 a BLOCK b\\par}", QStringLiteral("a  b\n")},
        SkippedBlockCase {"fontTable",
                          "{\\rtf1{\\fonttbl{\\f0 Arial;}BLOCK{\\f1 Courier New;}}a\\f1 b\\par}",
                          QStringLiteral("ab\n")},
        SkippedBlockCase {"fontEntry",
                          "{\\rtf1{\\fonttbl{\\f0\\fswiss BLOCK Ari BLOCK al;}}a\\par}",
                          QStringLiteral("a\n")},
        SkippedBlockCase {"fontAltName",
                          "{\\rtf1{\\fonttbl{\\f0{\\*\\falt Hel BLOCK vetica}Arial;}}a\\par}",
                          QStringLiteral("a\n")},
        SkippedBlockCase {"colorTable",
                          "{\\rtf1{\\colortbl;BLOCK\\red255\\green0\\blue0;}\\cf1 a\\par}",
                          QStringLiteral("a\n")},
        SkippedBlockCase {"picture",
                          "{\\rtf1 a{\\pict\\dibitmap0\\picwgoal15\\pichgoal15 BLOCK "
                          "28000000010000000100000001001800000000000000000000000000000000000000"
                          "0000000000000000ff00}b\\par}",
                          QStringLiteral("a\uFFFCb\n")},
        SkippedBlockCase {"fieldInstruction",
                          "{\\rtf1{\\field{\\*\\fldinst HYPERLINK BLOCK \"http://a.pl/\"}"
                          "{\\fldrslt link}}\\par}",
                          QStringLiteral("link\n")},
        SkippedBlockCase {"fieldResult",
                          "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a.pl/\"}"
                          "{\\fldrslt li BLOCK nk}}\\par}",
                          QStringLiteral("li  nk\n")},
        SkippedBlockCase {"bulletText", "{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb -BLOCK}}punkt\\par}",
                          QStringLiteral("punkt\n")},
        SkippedBlockCase {"listTable",
                          "{\\rtf1{\\*\\listtable{\\list{\\listlevel BLOCK}{\\listname ;}}}a\\par}",
                          QStringLiteral("a\n")},
        SkippedBlockCase {"stylesheet",
                          "{\\rtf1{\\stylesheet{\\s0 Normal;}BLOCK{\\*\\cs1 Link;}}a\\par}",
                          QStringLiteral("a\n")},
        SkippedBlockCase {"objectResult",
                          "{\\rtf1{\\object{\\*\\objdata 00}BLOCK{\\result wynik BLOCK}}\\par}",
                          QStringLiteral("wynik \n")},
        SkippedBlockCase {"shape", "{\\rtf1\\ansicpg1250{\\shp BLOCK{\\shprslt kszta\\'b3t}}\\par}",
                          QStringLiteral("kształt\n")},
        SkippedBlockCase {"info", "{\\rtf1{\\info{\\title t}BLOCK}a\\par}", QStringLiteral("a\n")},
        SkippedBlockCase {"afterUnicodeStandIn", "{\\rtf1\\uc2 a\\u261\\'b9 BLOCK b\\par}",
                          QStringLiteral("a\u0105 b\n")}),
    [](const auto &c) { return std::string(c.param.context); });

} // namespace
