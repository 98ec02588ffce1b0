// The sheet writer's conventions, on small sheets.

#include "DensePng.h"
#include "FormulaPicture.h"
#include "LinearText.h"
#include "PrefixTable.h"
#include "RtfText.h"
#include "SheetDocument.h"

#include <gtest/gtest.h>

namespace {

// Makes the two pictures of one formula, each with a single dark mark. The dense one is four times
// larger each way: screen pixel (4, 4) covers dense pixels 16 to 19, and the mark at (17, 17) lies
// inside that block. The width is a parameter so that a test can tell its pictures apart.
FormulaPictures picture(int width)
{
    QImage image(width, 36, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(4, 4, qRgb(34, 30, 31));
    QImage dense(image.size() * 4, QImage::Format_Indexed8);
    // The colour table must come before the pixels: in an indexed image fill and setPixel take
    // indexes, and setPixel refuses one that the table does not hold. Index 0 is white, 1 the dark
    // ink.
    dense.setColorTable({qRgb(255, 255, 255), qRgb(34, 30, 31)});
    dense.fill(0);
    dense.setPixel(17, 17, 1);
    return {image, DensePng::encode(dense, 15120)};
}

// A sheet with three formulas, in the order I = U/R, a, b. The first section holds its formula
// directly, the second only through its two sub-headings, so both layouts are written. Pictures
// passed to the writer follow the same order.
SheetSource bulletSheet(const QString &title)
{
    Section single {QStringLiteral("Prawo Ohma"), {QStringLiteral("I = U/R")}, {}};
    Section bullets {QStringLiteral("Łączenie"),
                     {},
                     {{QStringLiteral("Szeregowe"), QStringLiteral("a")},
                      {QStringLiteral("Równoległe"), QStringLiteral("b")}}};
    return SheetSource {title, {single, bullets}, {}};
}

// Latin-1 turns each byte into the one character of the same value, so RTF bytes are never decoded
// as UTF-8 before a failure is printed.
QString text(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

TEST(SheetWriter, FontTablesPerSheet)
{
    struct Case
    {
        QString title;
        bool bullets;
        QByteArray fonts;
    };
    // The last brace closes the font group that each case opens itself, because the Arial CE font
    // is number 1 in the first case and number 0 in the others.
    const QByteArray ce = "\\fnil\\fcharset238{\\*\\fname Arial;}Arial CE;}";
    const Case cases[] = {
        {QStringLiteral("Elektrostatyka"), true,
         "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1" + ce +
             "{\\f2\\fnil Arial;}{\\f3\\fnil\\fcharset2 Symbol;}}"},
        {QStringLiteral("Prąd stały"), true,
         "{\\fonttbl{\\f0" + ce + "{\\f1\\fnil Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}"},
        {QStringLiteral("Optyka"), false, "{\\fonttbl{\\f0" + ce + "{\\f1\\fnil Arial;}}"},
        {QStringLiteral("Sprężystość"), false,
         "{\\fonttbl{\\f0" + ce + "{\\f1\\fnil\\fcharset0 Arial;}}"},
    };
    for (const Case &c : cases) {
        SheetSource s = bulletSheet(c.title);
        // Without the "Łączenie" section the sheet has no bullets, and its font table must then
        // lack the Symbol font. One formula is left instead of three, so the pictures below are
        // counted after this step.
        if (!c.bullets)
            s.sections.removeLast();
        const QList<FormulaPictures> pictures(s.formulas().size(), picture(120));
        const QByteArray rtf = SheetDocument::write(s, pictures);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045" + c.fonts +
                                   "\r\n{\\colortbl ;\\red0\\green0\\blue128;}\r\n"
                                   "\\viewkind4\\uc1\\pard\\qc\\cf1\\b"))
            << text(rtf.left(300)).toStdString();
    }
}

TEST(SheetWriter, BodyOfABulletedSheet)
{
    const SheetSource s = bulletSheet(QStringLiteral("Prąd stały"));
    // Three different widths, so a picture written at another formula's place would not be found
    // by the replacement below and would stay in the body as raw RTF.
    const QList<FormulaPictures> pictures = {picture(120), picture(121), picture(122)};
    const QByteArray rtf = SheetDocument::write(s, pictures);
    // Each formula's two pictures stand as written, with its linear text and TeX, shown here
    // as a placeholder.
    QByteArray body = rtf.mid(rtf.indexOf("\\viewkind4"));
    for (int i = 0; i < pictures.size(); ++i) {
        const QString tex = s.formulas()[i];
        body.replace(FormulaPicture::rtfGroups(pictures[i].screen, pictures[i].densePng,
                                               LinearText::fromTex(tex), tex),
                     "<picture>");
    }
    // The bullet is character B7 of font 2, which is Symbol in this sheet's table. The indents
    // cancel out on the first line (200 - 200 = 0), so the bullet stands at the margin and wrapped
    // text hangs 200 twips in.
    const QByteArray bullet = "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0"
                              "{\\pntxtb\\'B7}}\\fi-200\\li200";
    // A font is named only where it changes. "Szeregowe" follows a heading already in font 0 and
    // names none, while "Równoległe" follows a picture paragraph in font 1 and must switch back
    // with \f0. The document ends with a zero byte after the closing brace.
    const QByteArray expected =
        "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\fs16\\f0 Pr\\'b9d sta\\'b3y\\par\r\n"
        "\\par\r\n"
        "\\pard\\cf0 Prawo Ohma\\par\r\n"
        "\\f1<picture>\\par\r\n"
        "\\par\r\n"
        "\\f0 \\'a3\\'b9czenie\\par\r\n" +
        bullet +
        " Szeregowe\\par\r\n"
        "\\pard\\f1<picture>\\par\r\n"
        "\\par\r\n" +
        bullet +
        "\\f0 R\\'f3wnoleg\\'b3e\\par\r\n"
        "\\pard\\f1<picture>\\par\r\n"
        "}\r\n" +
        QByteArray(1, '\0');
    EXPECT_EQ(text(body).toStdString(), text(expected).toStdString());
    // The cast matters where char is signed: byte B9 would be -71 there and pass as less than
    // 0x80.
    for (const char c : rtf)
        ASSERT_TRUE(uchar(c) < 0x80);
}

TEST(SheetWriter, OnlyTheCapacitorSheetSetsAnEmptyParagraphBeforeItsBullets)
{
    // Both bulleted sheets lay out their sub-headings alike; the capacitor sheet alone has one
    // empty paragraph between the heading and the first of them, and its own font table
    // (Arial CE is font 1, Symbol font 3).
    struct Case
    {
        QString title;
        QByteArray headingThenBullet;
        // Title and empty paragraph, 2; heading and picture, 2; an empty one, 1; then the bulleted
        // section: heading, sub-heading, picture, empty, sub-heading, picture, 6. The capacitor
        // sheet's extra empty paragraph makes that 7.
        int paragraphs;
    };
    const Case cases[] = {
        {QStringLiteral("Elektrostatyka"),
         "\\f1 \\'a3\\'b9czenie\\par\r\n\\f0\\par\r\n\\pard{\\pntext\\f3\\'B7", 2 + 2 + 1 + 7},
        {QStringLiteral("Pr\u0105d sta\u0142y"),
         "\\f0 \\'a3\\'b9czenie\\par\r\n\\pard{\\pntext\\f2\\'B7", 2 + 2 + 1 + 6},
    };
    for (const Case &c : cases) {
        const SheetSource s = bulletSheet(c.title);
        const QByteArray rtf = SheetDocument::write(s, QList<FormulaPictures>(3, picture(120)));
        EXPECT_TRUE(rtf.contains(c.headingThenBullet)) << c.title.toStdString();
        const QStringList paragraphs = SheetDocument::paragraphTexts(s);
        EXPECT_EQ(paragraphs.size(), c.paragraphs) << c.title.toStdString();
        // The pattern includes the line end, so \pard is not counted as a paragraph end.
        EXPECT_EQ(rtf.count("\\par\r\n"), paragraphs.size()) << c.title.toStdString();
    }
}

TEST(SheetWriter, PictureCountMustMatchTheFormulas)
{
    const SheetSource s = bulletSheet(QStringLiteral("Prąd stały"));
    EXPECT_THROW(SheetDocument::write(s, QList<FormulaPictures>(2, picture(120))), SourceError);
    EXPECT_THROW(SheetDocument::write(s, QList<FormulaPictures>(4, picture(120))), SourceError);
}

TEST(SheetWriter, AFormulaWithoutItsDensePictureIsRefused)
{
    const SheetSource s = bulletSheet(QStringLiteral("Prąd stały"));
    QList<FormulaPictures> pictures(3, picture(120));
    // Only the dense picture goes; the screen image and the count of three stay valid, so nothing
    // else can cause the refusal.
    pictures[1].densePng.clear();
    EXPECT_THROW(SheetDocument::write(s, pictures), SourceError);
}

TEST(SheetWriter, PrefixLinesRaiseTheExponentAndAlignAtTabStops)
{
    PrefixTableSource table {
        {QStringLiteral("Mnożnik"), QStringLiteral("Przedrostek"), QStringLiteral("Oznaczenie")},
        {{QStringLiteral("9"), QStringLiteral("giga"), QStringLiteral("G")},
         {QStringLiteral("-6"), QStringLiteral("mikro"), QString(QChar(0xb5))}}};
    const QList<QByteArray> lines = PrefixTable::rtfLines(table);
    ASSERT_EQ(lines.size(), 3);
    // "Mnożnik" ends 80 twips short of the first stop, too close to the next column: the
    // columns move on to the second stop.
    EXPECT_EQ(lines[0], "Mno\\'bfnik\\tab\\tab Przedrostek\\tab Oznaczenie");
    EXPECT_EQ(lines[1], "\\fs24 10\\super 9\\nosupersub\\tab\\tab giga\\tab\\tab G");
    // The minus sign becomes an en dash, 96 in code page 1250, so \'966 reads as that dash
    // followed by the digit 6. The size \fs24 is set once, on the first row after the heading
    // line.
    EXPECT_EQ(lines[2], "10\\super \\'966\\nosupersub\\tab\\tab mikro\\tab\\tab \\'b5");
    EXPECT_EQ(PrefixTable::textLines(table)[2], QStringLiteral("10\u20136\t\tmikro\t\t\u00b5"));

    const QByteArray rtf =
        SheetDocument::write(SheetSource {QStringLiteral("Przedrostki"), {}, table}, {});
    EXPECT_TRUE(rtf.contains("\\pard\\cf0\\f0 Mno\\'bfnik"));
    EXPECT_TRUE(rtf.endsWith("\\'b5\\par\r\n}\r\n" + QByteArray(1, '\0')));
}

TEST(SheetWriter, TextEscapesInCodePage1250)
{
    EXPECT_EQ(RtfText::escape(QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ °")),
              "\\'b9\\'e6\\'ea\\'b3\\'f1\\'f3\\'9c\\'9f\\'bf "
              "\\'a5\\'c6\\'ca\\'a3\\'d1\\'d3\\'8c\\'8f\\'af \\'b0");
    // The tab becomes \tab with a space after it, which ends the control word; without the space
    // the letter d would join its name.
    EXPECT_EQ(RtfText::escape(QStringLiteral("a{b}\\c\td")), "a\\{b\\}\\\\c\\tab d");
    // The arrow has no place in code page 1250, so it is refused and not replaced by another
    // character.
    EXPECT_THROW(RtfText::escape(QStringLiteral("→")), SourceError);
}

} // namespace
