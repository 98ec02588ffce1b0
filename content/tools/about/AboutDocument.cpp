/*
 * Builds the about sheet as one RTF byte string. AboutDocument::write opens the document group,
 * appends the header tables, the information group and the page settings, and lets body write the
 * text and close the group. The parts depend on each other by number: the text refers to fonts,
 * colours and character styles by their place in the tables, so a change to a table's order must
 * be followed in body. Each of the two title pictures goes in as an embedded object with two
 * displayable forms.
 */
#include "AboutDocument.h"

#include "Bitmaps.h"
#include "Metafile.h"
#include "OleObject.h"
#include "RtfBytes.h"
#include "TubePicture.h"

#include <QBuffer>

#include <stdexcept>

namespace AboutWriter {

namespace {

// Both the picture and its alternatives are shown 48 × 22 pixels at 15 twips a pixel.
constexpr const char *PictureSize = "\\picw1268\\pich582\\picwgoal719\\pichgoal330";
// These repeat the \picw and \pich values of PictureSize; change them together, or the metafile's
// extent disagrees with the size the document declares.
constexpr int MetafileExtentX = 1268;
constexpr int MetafileExtentY = 582;
constexpr int HexDigitsPerLine = 128;

const char *const Crlf = "\r\n";

// Entries are numbered by counters, so the order of the families fixes the numbers: the base fonts
// are f0 to f2, with Arial as the f1 the body uses. The variants start at f36: Times New Roman
// takes f36 to f41, Arial f42 to f47 and MS Sans Serif f48.
QByteArray fontTable()
{
    struct Family
    {
        const char *name, *family, *panose;
        bool variants;
    };
    const Family families[] = {
        {"Times New Roman", "froman", "02020603050405020304", true},
        {"Arial", "fswiss", "020b0604020202020204", true},
        {"MS Sans Serif", "fswiss", nullptr, false},
    };
    struct Variant
    {
        int charset;
        const char *suffix;
    };
    const Variant variants[] = {{0, ""},         {238, " CE"},  {204, " Cyr"},
                                {161, " Greek"}, {162, " Tur"}, {186, " Baltic"}};

    // The base fonts in the document's own character set, then the variants for the others.
    QByteArray out("{\\fonttbl");
    int number = 0;
    for (const Family &f : families) {
        out += "{\\f" + QByteArray::number(number++) + "\\" + f.family + "\\fcharset238\\fprq2";
        // Without the panose group a space must end the control word \fprq2, or the font's name
        // would run into it.
        if (f.panose)
            out += QByteArray("{\\*\\panose ") + f.panose + "}";
        else
            out += " ";
        out += QByteArray(f.name) + ";}" + Crlf;
    }
    number = 36;
    for (const Family &f : families) {
        for (const Variant &v : variants) {
            if (!f.variants && v.charset != 0)
                continue;
            out += "{\\f" + QByteArray::number(number++) + "\\" + f.family + "\\fcharset" +
                QByteArray::number(v.charset) + "\\fprq2 " + f.name + v.suffix + ";}" + Crlf;
        }
    }
    out += "}";
    return out;
}

QByteArray colourTable()
{
    const int colours[16][3] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 255},   {0, 255, 0},
                                {255, 0, 255}, {255, 0, 0},   {255, 255, 0},   {255, 255, 255},
                                {0, 0, 128},   {0, 128, 128}, {0, 128, 0},     {128, 0, 128},
                                {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};
    // The lone semicolon makes entry 0 the automatic colour, so the first row of the array is
    // \cf1, the second, blue, is \cf2, and the 13th, maroon, is \cf13.
    QByteArray out("{\\colortbl;");
    for (const auto &c : colours) {
        out += "\\red" + QByteArray::number(c[0]) + "\\green" + QByteArray::number(c[1]) +
            "\\blue" + QByteArray::number(c[2]) + ";";
    }
    out += "}";
    return out;
}

// Colour numbers of the table above.
constexpr const char *Blue = "\\cf2";
constexpr const char *Red = "\\cf6";
constexpr const char *Maroon = "\\cf13";

// Shared by the Normal style and by paragraph(), so that the two agree. The trailing space ends
// the last control word and keeps following text apart from it.
const char *const NormalParagraph =
    "\\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 ";
const char *const NormalCharacters =
    "\\fs24\\lang1045\\langfe1045\\cgrid\\langnp1045\\langfenp1045 ";

QByteArray styleSheet()
{
    return QByteArray("{\\stylesheet{\\ql ") + NormalParagraph + NormalCharacters +
        "\\snext0 Normal;}" + Crlf +
        "{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}" + Crlf +
        "{\\*\\cs15 \\additive \\ul\\cf2 \\sbasedon10 \\styrsid6689233 Hyperlink;}" + Crlf +
        "{\\*\\cs16 \\additive \\ul\\cf12 \\sbasedon10 \\styrsid6689233 FollowedHyperlink;}}";
}

// Nine numbering levels (1., a., i., ...), as a word processor keeps for a list it once used.
QByteArray listTables()
{
    // RTF number formats: 0 is decimal, 4 lower-case letters, 2 lower-case Roman numerals. The
    // Roman levels are right-aligned, hence the 2 for jc below.
    const int formats[9] = {0, 4, 2, 0, 4, 2, 0, 4, 2};
    QByteArray out("{\\*\\listtable{\\list\\listtemplateid1046052246\\listhybrid");
    for (int level = 0; level < 9; ++level) {
        const QByteArray nfc = QByteArray::number(formats[level]);
        const QByteArray jc = formats[level] == 2 ? "2" : "0";
        const QByteArray indent = QByteArray::number(720 * (level + 1));
        out += Crlf;
        // The level text is a counted string: length 2, then the level's own number as a
        // placeholder, then a full stop. \levelnumbers says the placeholder is its first
        // character. Levels run from 0 to 8, so one digit after \'0 always completes the two-digit
        // escape.
        out += "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc + "\\leveljc" + jc +
            "\\leveljcn" + jc + "\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0" +
            "{\\leveltext\\leveltemplateid" + QByteArray::number(68222991 + level) + "\\'02\\'0" +
            QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}" + "\\fi-360\\li" + indent +
            "\\jclisttab\\tx" + indent + "\\lin" + indent + " }";
    }
    out += QByteArray("{\\listname ;}\\listid1521818934}}") + Crlf;
    // The override refers to the list by its \listid, so this number must equal the one that
    // closes the list above.
    out += "{\\*\\listoverridetable{\\listoverride\\listid1521818934\\listoverridecount0\\ls1}}";
    return out;
}

QByteArray infoGroup()
{
    // \'f3 is "ó" in code page 1250, the page that write() declares.
    const QByteArray author = "Zesp\\'f3\\'b3 Wzornika";
    return "{\\info{\\title Wzornik Fizyczny}{\\author " + author + "}{\\operator " + author + "}" +
        "{\\creatim\\yr2026\\mo12\\dy18\\hr10\\min0}{\\revtim\\yr2026\\mo12\\dy18\\hr10\\min0}" +
        "{\\version2}{\\edmins4}{\\nofpages1}{\\nofwords9}{\\nofchars91}{\\nofcharsws99}}";
}

QByteArray documentSettings()
{
    // Sizes are in twips, 1440 to the inch: the page is A4 and the margins 2.5 cm. The section
    // settings stand at the end, directly before the text they apply to.
    return QByteArray("\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417"
                      "\\gutter0 \\deftab708\\widowctrl\\ftnbj\\aenddoc\\hyphhotz425\\noxlattoyen"
                      "\\expshrtn\\noultrlspc\\dntblnsbdb\\nospaceforul\\formshade\\horzdoc") +
        Crlf +
        "\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1417\\dgvorigin1417\\dghshow1"
        "\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot\\splytwnine"
        "\\ftnlytwnine\\htmautsp\\nolnhtadjtbl\\useltbaln\\alntblind\\lytcalctblwd" +
        Crlf +
        "\\lyttblrtgr\\lnbrkrule\\rsidroot1472562 \\fet0\\sectd \\linex0\\headery708"
        "\\footery708\\colsx708\\endnhere\\sectlinegrid360\\sectdefaultcl"
        "\\sectrsid1472562\\sftnbj ";
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Throws rather than let a document go out with an empty picture.
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("the PNG picture could not be written");
    return png;
}

// One title picture: an embedded Paintbrush object whose result shows the same image as PNG
// and, for readers without PNG, as a metafile of an 8-bit copy. The PNG carries the letter it
// stands for as its alternative text, so the title reads "Wzornik fizyczny" to a screen reader.
QByteArray pictureObject(const QImage &image, const char *text)
{
    // The object's data hold the 24-bit bitmap for editing, while the result group holds what is
    // displayed. A reader that knows \shppict shows the PNG and skips \nonshppict; an older one
    // ignores the starred group and shows the metafile.
    const QByteArray objectData = OleObject::embedded("PBrush", Bitmaps::bmpFile24(image));
    const QByteArray metafile = Metafile::dibStretchBlt(
        Bitmaps::dib8(image), image.width(), image.height(), MetafileExtentX, MetafileExtentY);
    QByteArray out("{\\object\\objemb\\objw719\\objh330{\\*\\objclass PBrush}{\\*\\objdata ");
    out += Crlf + RtfBytes::hexLines(objectData, HexDigitsPerLine) + Crlf + "}";
    out += QByteArray("{\\result {\\*\\shppict{\\pict") + PictureSize + "\\pngblip" +
        "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv " + text + "}}}" + Crlf;
    out += RtfBytes::hexLines(pngOf(image), HexDigitsPerLine) + "}}";
    out += QByteArray("{\\nonshppict{\\pict") + PictureSize + "\\wmetafile8" + Crlf;
    // Closes, from the inside out, the picture, \nonshppict, the result and the object.
    out += RtfBytes::hexLines(metafile, HexDigitsPerLine) + "}}}}";
    return out;
}

// \pard and \plain clear what came before, so the Normal properties are written out again. The
// alignment then holds for the runs that follow, until the next call.
QByteArray paragraph(const char *alignment)
{
    return QByteArray("\\pard\\plain ") + alignment + " " + NormalParagraph + NormalCharacters;
}

// A run of text in Arial (font 1, character set 238) with its own formatting, ending its
// paragraph.
QByteArray run(const QByteArray &format, const QByteArray &text)
{
    // The braces keep the formatting within this run. The text goes in as it is, so the caller
    // must already have escaped backslashes, braces and non-ASCII letters.
    return "{" + format + "\\f1\\insrsid6689233 " + text + "\\par }" + Crlf;
}

QByteArray body()
{
    const QByteArray label = "\\b\\i\\fs16";
    QByteArray out = paragraph("\\qc");
    // The first letter of each word is a picture, so the text beside it starts with the second.
    // Font sizes in this function are in half-points: \fs16 is 8 points.
    out += QByteArray("{\\b\\f1") + Maroon + "\\insrsid6689233 " +
        pictureObject(TubePicture::draw('W', TubePicture::Tint::Green), "W") + "zornik " +
        pictureObject(TubePicture::draw('F', TubePicture::Tint::Orange), "f") + "izyczny\\par }" +
        Crlf;
    out += run(label + Red, "wersja " WZORNIK_SHORT_VERSION);
    out += run("\\i\\fs16", "Licencja: MIT");
    out += run("\\fs16", "");
    out += paragraph("\\ql");
    out += run(label, "Autor:");
    out += run(QByteArray("\\b\\fs16") + Blue, "Zesp\\'f3\\'b3 Wzornika");
    out += run("\\fs16", "");
    out += run(label, "Kontakt:");
    out += run(label + Blue, "wzornik@example.org");
    out += run("\\fs16", "");
    out += run(label, "Strona domowa:");
    // The last paragraph closes the document right after its mark.
    out += "{" + label + "\\f1\\insrsid6689233 " +
        "{\\field{\\*\\fldinst HYPERLINK \"http://www.example.org/wzornik/\"}"
        "{\\fldrslt{\\cs15\\ul\\cf2 http://www.example.org/wzornik/}}}\\par }}";
    return out;
}

} // namespace

QByteArray AboutDocument::write()
{
    QByteArray out("{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0\\stshfdbch0\\stshfloch0\\stshfhich0"
                   "\\stshfbi0\\deflang1045\\deflangfe1045");
    out += fontTable() + Crlf;
    out += colourTable() + Crlf;
    out += styleSheet() + Crlf;
    out += listTables() + Crlf;
    out += QByteArray("{\\*\\rsidtbl \\rsid1472562\\rsid3042386\\rsid6689233}") + Crlf;
    out += infoGroup() + Crlf;
    out += documentSettings() + Crlf;
    // Has to come last: the final brace of the body closes the group opened at the top of this
    // function, and anything appended later would lie outside the document.
    out += body();
    return out;
}

} // namespace AboutWriter
