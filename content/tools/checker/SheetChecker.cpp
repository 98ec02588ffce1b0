/*
 * Checks one topic sheet, an RTF document, against a strict fixed form and reports both the faults
 * and the figures gathered on the way. The raw bytes are looked at first; then the document is
 * read into an outline, on which words, fonts, colours, paragraphs and pictures are checked in
 * turn. A document that cannot be read as RTF ends the work with the faults found so far.
 * Otherwise each check adds its messages and goes on while the data still allows it. The fonts
 * must be checked before the paragraphs, which need the bullet font's number.
 */
#include "SheetChecker.h"

#include "DibImage.h"
#include "OutlineTokenizer.h"
#include "ReferenceFigures.h"
#include "RtfOutline.h"
#include "WmfFile.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace ContentCheck {

namespace {

// Ends with the opening of the font table, so nothing may stand between these settings and the
// fonts.
const QByteArray Header = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl";
// The empty entry before the first semicolon is colour 0, the automatic one, and navy is colour 1.
// The title and heading checks rely on these numbers.
const QByteArray ColourLine = "{\\colortbl ;\\red0\\green0\\blue128;}";
const QByteArray BodyStart = "\\viewkind4\\uc1\\pard";
// The NUL is appended as a character of its own because the conversion from a literal stops at the
// first NUL. CR, LF and NUL follow the closing brace, which gives the 3 in checkEnding().
const QByteArray Ending = QByteArray("\\par\r\n}\r\n") + '\0';
constexpr int DenseFactor = 4; // the dense pictures' pixels to a metafile bitmap's

// Words that would bring in what a topic sheet never holds: Unicode escapes, a style sheet,
// an information group, page or section formatting, fields, objects, tables.
const QList<QByteArray> ForbiddenWords = {
    "u",      "stylesheet", "info",  "paperw", "paperh", "margl", "margr",   "margt",
    "margb",  "sectd",      "sect",  "pgwsxn", "pghsxn", "field", "fldinst", "fldrslt",
    "object", "objdata",    "trowd", "cell",   "row",    "intbl", "header",  "footer"};

// The paragraph kinds from which checkSections() builds its sequence. Mixed is the reject value:
// no place in the sequence expects it.
enum class Kind { Empty, Heading, SubHeading, Picture, Mixed };

// Text means any character at all. A paragraph holding a single space is thus a Heading and not
// Empty, and then fails the length test in checkHeading().
Kind kindOf(const OutlineParagraph &p)
{
    if (p.objects || p.fields)
        return Kind::Mixed;
    // A bullet with nothing after it is not an empty paragraph; as Mixed it cannot pass for the
    // separator between sections.
    if (p.pictures == 0 && p.text.isEmpty())
        return p.bulleted ? Kind::Mixed : Kind::Empty;
    if (p.pictures == 1 && p.text.isEmpty() && !p.bulleted)
        return Kind::Picture;
    if (p.pictures == 0)
        return p.bulleted ? Kind::SubHeading : Kind::Heading;
    // What is left here has a picture together with text or a bullet, or more than one picture.
    return Kind::Mixed;
}

QString kindName(Kind k)
{
    switch (k) {
    case Kind::Empty:
        return QStringLiteral("an empty paragraph");
    case Kind::Heading:
        return QStringLiteral("a heading");
    case Kind::SubHeading:
        return QStringLiteral("a bulleted sub-heading");
    case Kind::Picture:
        return QStringLiteral("a picture paragraph");
    case Kind::Mixed:
        return QStringLiteral("a paragraph of mixed content");
    }
    // Reached only for a value without a case above, so a new Kind needs its wording there.
    return QString();
}

// Serves one document and one run(). The document is held by reference and must outlive the
// object, and run() moves the report out, so a further check needs a new Checker.
class Checker
{
public:
    Checker(const QString &name, const QByteArray &document)
        : m_name(name)
        , m_data(document)
    {
    }

    SheetReport run()
    {
        checkBytes();
        try {
            m_outline = RtfOutline::read(m_data);
        } catch (const RtfSyntaxError &e) {
            // The faults from checkBytes() stay in the report beside this one; the figures keep
            // their initial values, since nothing has been counted yet.
            fault(QStringLiteral("not readable as RTF: %1").arg(e.message()));
            return std::move(m_report);
        }
        for (const QString &f : m_outline.faults)
            fault(f);
        checkWords();
        checkFonts();
        checkColours();
        checkEnding();
        checkBody();
        checkPictures();

        // The section, prefix and picture figures are already filled in by the checks above. The
        // character count leaves out the line feeds that plainText gets after each paragraph.
        SheetFigures &f = m_report.figures;
        f.paragraphs = int(m_outline.paragraphs.size());
        for (const OutlineParagraph &p : m_outline.paragraphs) {
            f.text += int(p.text.size());
            f.plainText += p.text + QLatin1Char('\n');
        }
        // The markers below are in lower case, so the text is lowered to find them in any
        // spelling. A text that holds several of them gets one fault for each.
        const QString lower = f.plainText.toLower();
        for (const char *address : {"http", "www.", "@", "://", "mailto"}) {
            if (lower.contains(QLatin1String(address)))
                fault(QStringLiteral("the text holds an address or link (\"%1\")")
                          .arg(QLatin1String(address)));
        }
        return std::move(m_report);
    }

private:
    void fault(const QString &text) { m_report.faults.append(text); }

    // The bounds are tested first because sliced() requires an offset within the data. An offset
    // equal to the size is allowed and leaves an empty rest, which does not start with any of the
    // texts asked for.
    bool startsAt(qsizetype offset, QByteArrayView text) const
    {
        return offset >= 0 && offset <= m_data.size() &&
            QByteArrayView(m_data).sliced(offset).startsWith(text);
    }

    // An empty line gives false, so checkHexLines() also rejects blank lines inside the data.
    static bool lowerHex(QByteArrayView line)
    {
        for (char c : line) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        }
        return !line.isEmpty();
    }

    void checkBytes()
    {
        // Both loops stop at the first hit, so a document that is wrong throughout gives one
        // message of each sort and not one for every byte.
        for (qsizetype i = 0; i < m_data.size(); ++i) {
            if (uchar(m_data[i]) >= 0x80) {
                fault(QStringLiteral("byte %1 is %2, not 7-bit").arg(i).arg(uchar(m_data[i])));
                break;
            }
        }
        for (qsizetype i = 0; i < m_data.size(); ++i) {
            // In a proper pair the LF sees the CR before it and the CR sees the LF after it. An LF
            // as the first byte or a CR as the last one has no partner and counts as alone.
            const bool loneLf = m_data[i] == '\n' && (i == 0 || m_data[i - 1] != '\r');
            const bool loneCr =
                m_data[i] == '\r' && (i + 1 >= m_data.size() || m_data[i + 1] != '\n');
            if (loneLf || loneCr) {
                fault(QStringLiteral("a line end at byte %1 is not CR LF").arg(i));
                break;
            }
        }
        if (!m_data.startsWith(Header))
            fault(QStringLiteral("the document does not begin with %1")
                      .arg(QString::fromLatin1(Header)));
        // Splitting at LF leaves the CR at the end of each line, hence the '\r' added to the
        // colour line. Fewer than three pieces are caught before lines[2] is read.
        const QList<QByteArray> lines = m_data.split('\n');
        if (lines.size() < 3 || lines[1] != ColourLine + '\r')
            fault(QStringLiteral("the second line is not %1").arg(QString::fromLatin1(ColourLine)));
        else if (!lines[2].startsWith(BodyStart))
            fault(QStringLiteral("the body does not start with %1")
                      .arg(QString::fromLatin1(BodyStart)));
    }

    void checkWords()
    {
        // The word u is on this list although picture properties may use it: the outline keeps
        // their words in a separate set, which is judged by the loop below.
        for (const QByteArray &w : ForbiddenWords) {
            if (m_outline.words.contains(w))
                fault(QStringLiteral("uses \\%1, which a topic sheet never holds")
                          .arg(QString::fromLatin1(w)));
        }
        // A picture's properties hold text, with \u for what code page 1250 lacks, and nothing
        // else.
        for (const QByteArray &w : m_outline.propertyWords) {
            if (w != "picprop" && w != "sp" && w != "sn" && w != "sv" && w != "u" && w != "tab" &&
                w != "line")
                fault(QStringLiteral("uses \\%1 in a picture's properties")
                          .arg(QString::fromLatin1(w)));
        }
        // This works the other way round from the word list: a group is a fault unless its name is
        // listed here, so a new kind of group in the sheets needs an entry.
        for (const QByteArray &d : m_outline.destinations) {
            static const QSet<QByteArray> allowed = {"fonttbl", "fname", "colortbl", "pict",
                                                     "pntext",  "pn",    "shppict",  "nonshppict",
                                                     "picprop", "sp",    "sn",       "sv"};
            if (!allowed.contains(d))
                fault(QStringLiteral("holds a \\%1 group").arg(QString::fromLatin1(d)));
        }
    }

    // Besides judging the font table, this records the number of the Symbol font, from which
    // checkSubHeading() builds the bullet it expects.
    void checkFonts()
    {
        const QList<OutlineFont> &fonts = m_outline.fonts;
        if (fonts.size() < 2 || fonts.size() > 4)
            fault(QStringLiteral("the font table has %1 entries, not 2 to 4").arg(fonts.size()));
        QSet<QString> kinds;
        for (int i = 0; i < fonts.size(); ++i) {
            const OutlineFont &f = fonts[i];
            // Numbers must equal positions, so the table runs 0, 1, 2 without gaps.
            if (f.number != i)
                fault(QStringLiteral("font entry %1 is numbered %2").arg(i).arg(f.number));
            if (f.family != "fnil")
                fault(QStringLiteral("font %1 is of family \\%2, not \\fnil")
                          .arg(f.number)
                          .arg(QString::fromLatin1(f.family)));
            // Name, character set and alternative are judged together. "Arial" with character set
            // 0 and "Arial" without one are two kinds and may stand side by side, while "Arial CE"
            // needs character set 238 and the alternative "Arial".
            QString kind;
            if (f.name == QLatin1String("Arial CE") && f.charset == 238 &&
                f.alternative == QLatin1String("Arial"))
                kind = QStringLiteral("Arial CE");
            else if (f.name == QLatin1String("Arial") && f.charset == 0 && f.alternative.isEmpty())
                kind = QStringLiteral("Arial 0");
            else if (f.name == QLatin1String("Arial") && f.charset == -1 && f.alternative.isEmpty())
                kind = QStringLiteral("Arial");
            else if (f.name == QLatin1String("Symbol") && f.charset == 2 && f.alternative.isEmpty())
                kind = QStringLiteral("Symbol");
            else
                fault(QStringLiteral("font %1 (\"%2\", character set %3, alternative \"%4\") is "
                                     "none of the sheets' fonts")
                          .arg(f.number)
                          .arg(f.name)
                          .arg(f.charset)
                          .arg(f.alternative));
            // A font that was not recognised leaves the kind empty. Such entries are left out
            // here, so two of them are not reported as doubles on top of their own faults.
            if (!kind.isEmpty() && kinds.contains(kind))
                fault(QStringLiteral("font \"%1\" is listed twice").arg(kind));
            kinds.insert(kind);
            if (kind == QLatin1String("Symbol"))
                m_symbolFont = f.number;
        }
        const bool wantsSymbol =
            m_name == ReferenceFigures::CapacitorSheet || m_name == ReferenceFigures::ResistorSheet;
        // Fails in both directions: a sheet that needs bullets must list Symbol, and any other
        // must not.
        if (wantsSymbol != (m_symbolFont >= 0))
            fault(wantsSymbol ? QStringLiteral("the bullet font Symbol is missing")
                              : QStringLiteral(
                                    "the Symbol font is listed though the sheet has no bullets"));
        const OutlineFont *f0 = m_outline.font(0);
        const OutlineFont *f1 = m_outline.font(1);
        if (m_name == ReferenceFigures::CapacitorSheet) {
            // Character sets are enough to tell the two apart, because the loop above has already
            // reported an entry with set 0 that is not plain Arial and one with set 238 that is
            // not Arial CE.
            if (!f0 || f0->charset != 0 || !f1 || f1->charset != 238)
                fault(
                    QStringLiteral("font 0 must be the character-set-0 Arial and font 1 Arial CE"));
        } else if (!f0 || f0->name != QLatin1String("Arial CE")) {
            fault(QStringLiteral("font 0 is not Arial CE"));
        }
    }

    void checkColours()
    {
        const auto &c = m_outline.colours;
        // The size is tested first so that both entries exist when they are read. Entry 0 must
        // have no value, which stands for the automatic colour.
        if (c.size() != 2 || c[0].has_value() || !c[1] || *c[1] != QColor(0, 0, 128))
            fault(QStringLiteral("the colour table is not the automatic colour and navy"));
    }

    void checkEnding()
    {
        // The bytes alone would not show that the last brace closes the document. Comparing `end`
        // with the position three bytes before the end ties the two together: nothing but CR, LF
        // and NUL may follow the outermost group.
        if (!m_data.endsWith(Ending) || m_outline.end != m_data.size() - 3)
            fault(QStringLiteral(
                "the document does not end with \\par, CR LF, }, CR LF and one NUL"));
        if (!m_outline.trailing.text.isEmpty() || m_outline.trailing.pictures)
            fault(QStringLiteral("content follows the last paragraph mark"));
    }

    void checkBody()
    {
        const QList<OutlineParagraph> &ps = m_outline.paragraphs;
        // The checks below read paragraphs 0 to 2 directly, so a shorter document has to stop
        // here.
        if (ps.size() < 3) {
            fault(QStringLiteral("only %1 paragraphs").arg(ps.size()));
            return;
        }
        const OutlineParagraph &title = ps[0];
        if (title.text != m_name)
            fault(QStringLiteral("the title is \"%1\", not the item's name \"%2\"")
                      .arg(title.text, m_name));
        // Sizes are in half-points, so 16 means 8 points. The sets are compared whole: a single
        // character in another size or colour makes the title fail.
        if (!title.centred || !title.allBold || title.sizes != QSet<int> {16} ||
            title.colours != QSet<int> {1})
            fault(QStringLiteral("the title is not centred, bold, 8 points and navy"));
        if (kindOf(ps[1]) != Kind::Empty)
            fault(QStringLiteral("the title is not followed by one empty paragraph"));
        // This looks at the raw bytes because the outline keeps the resulting formatting but not
        // how it was written.
        if (!startsAt(ps[2].start, "\\pard\\cf0"))
            fault(QStringLiteral("the third paragraph does not begin with \\pard\\cf0"));

        if (m_name == ReferenceFigures::PrefixSheet)
            checkPrefixTable();
        else
            checkSections();
    }

    void checkHeading(int index)
    {
        const OutlineParagraph &p = m_outline.paragraphs[index];
        const int length = int(p.text.size());
        // The length counts UTF-16 units and both limits are allowed: "Moc", with 3, just passes.
        if (length < 3 || length > 52)
            fault(QStringLiteral("paragraph %1: heading \"%2\" is %3 characters long, not 3 to 52")
                      .arg(index + 1)
                      .arg(p.text)
                      .arg(length));
        // Colour 0 is the automatic one, in contrast to the title's colour 1.
        if (p.centred || !p.allBold || p.sizes != QSet<int> {16} || p.colours != QSet<int> {0})
            fault(QStringLiteral("paragraph %1: heading \"%2\" is not left-aligned, bold, 8 "
                                 "points, automatic colour")
                      .arg(index + 1)
                      .arg(p.text));
    }

    void checkSubHeading(int index)
    {
        const OutlineParagraph &p = m_outline.paragraphs[index];
        const QByteArray font = QByteArray::number(m_symbolFont);
        // The whole bullet prefix must match byte for byte. With Symbol as font 2 it contains \f2
        // and \pnf2; if no Symbol font was found the number is -1, so the expected text holds \f-1
        // and \pnf-1.
        const QByteArray bullet = "\\pard{\\pntext\\f" + font +
            "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + font +
            "\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200";
        if (!startsAt(p.start, bullet))
            fault(QStringLiteral("paragraph %1: sub-heading \"%2\" is not written %3")
                      .arg(index + 1)
                      .arg(p.text)
                      .arg(QString::fromLatin1(bullet)));
        // \pard resets the paragraph formatting; without it the picture would inherit the bullet's
        // indents. The bound guards a sub-heading that is the last paragraph, and index + 2 is the
        // next paragraph's number counted from 1.
        if (index + 1 < m_outline.paragraphs.size() &&
            !startsAt(m_outline.paragraphs[index + 1].start, "\\pard"))
            fault(QStringLiteral(
                      "paragraph %1: the picture after a sub-heading does not start with \\pard")
                      .arg(index + 2));
        if (!p.allBold || p.sizes != QSet<int> {16})
            fault(QStringLiteral("paragraph %1: sub-heading is not bold 8 points").arg(index + 1));
    }

    // Walks the body as a sequence of sections: a heading, then one or two picture paragraphs or a
    // bulleted pair, then one empty paragraph before the next heading. The first paragraph out of
    // place ends the walk, since what follows can no longer be assigned to a section; the figures
    // counted up to there remain.
    void checkSections()
    {
        const QList<OutlineParagraph> &ps = m_outline.paragraphs;
        const int n = int(ps.size());
        // Positions past the end read as Mixed, so looking one paragraph ahead needs no bound of
        // its own and matches nothing that is expected.
        auto kind = [&](int i) {
            return i < n ? kindOf(ps[i]) : Kind::Mixed;
        };
        auto expect = [&](int i, Kind k) {
            if (kind(i) == k)
                return true;
            fault(QStringLiteral("paragraph %1: %2 where %3 belongs")
                      .arg(i + 1)
                      .arg(i < n ? kindName(kind(i)) : QStringLiteral("the end"))
                      .arg(kindName(k)));
            return false;
        };
        SheetFigures &f = m_report.figures;
        // Paragraphs 0 and 1, the title and the empty one after it, were judged in checkBody().
        int i = 2;
        while (i < n) {
            if (!expect(i, Kind::Heading))
                return;
            checkHeading(i);
            ++f.headings;
            f.headingTexts.append(ps[i].text);
            // The section is entered before its pictures are seen and filled in as they come, so a
            // walk that breaks off leaves it with the count reached so far.
            f.sections.append({ps[i].text, 0, {}});
            ++i;

            // Two paragraphs have to be looked at: an empty one directly after a heading is
            // accepted only if a bulleted sub-heading follows it.
            const bool emptyThenBullets = kind(i) == Kind::Empty && kind(i + 1) == Kind::SubHeading;
            if (emptyThenBullets || kind(i) == Kind::SubHeading) {
                // The comparison catches both cases: the extra empty paragraph on another sheet,
                // and its absence on the sheet that must have it. The walk goes on either way.
                if (emptyThenBullets != (m_name == ReferenceFigures::CapacitorSheet))
                    fault(QStringLiteral("paragraph %1: an empty paragraph between heading and "
                                         "sub-headings belongs to \"%2\" alone, and always")
                              .arg(i + 1)
                              .arg(ReferenceFigures::CapacitorSheet));
                if (emptyThenBullets)
                    ++i;
                // A bulleted section has exactly two halves, each a sub-heading and one picture,
                // with an empty paragraph between them. It ends up with 2 pictures and 2
                // sub-headings, but does not count among twoPictureSections.
                const Kind halves[] = {Kind::SubHeading, Kind::Picture, Kind::Empty,
                                       Kind::SubHeading, Kind::Picture};
                for (Kind k : halves) {
                    if (!expect(i, k))
                        return;
                    if (k == Kind::SubHeading) {
                        checkSubHeading(i);
                        ++f.subHeadings;
                        f.sections.last().subHeadings.append(ps[i].text);
                    }
                    if (k == Kind::Picture)
                        ++f.sections.last().pictures;
                    ++i;
                }
            } else {
                int pictures = 0;
                // Stops after two pictures, so a third one is met by the test for an empty
                // paragraph below and reported there.
                while (pictures < 2 && kind(i) == Kind::Picture) {
                    ++pictures;
                    ++i;
                }
                if (pictures == 0) {
                    // Cannot succeed here, as the loop has found no picture at this place; it is
                    // called for its message.
                    expect(i, Kind::Picture);
                    return;
                }
                if (pictures == 2)
                    ++f.twoPictureSections;
                f.sections.last().pictures = pictures;
            }
            // The regular end: the last section has no empty paragraph after it.
            if (i >= n)
                return;
            if (!expect(i, Kind::Empty))
                return;
            ++i;
            // The empty paragraph just passed separates sections, so a heading has to follow it.
            if (i >= n) {
                fault(QStringLiteral("the body ends with an empty paragraph"));
                return;
            }
        }
    }

    void checkPrefixTable()
    {
        const QList<OutlineParagraph> &ps = m_outline.paragraphs;
        // Which prefixes, in which order, is the seed's rule (SeedOutline); here the lines'
        // form.
        if (ps.size() < 4) {
            fault(QStringLiteral("the prefix sheet has %1 paragraphs, not the title, an empty one, "
                                 "the header and the prefix lines")
                      .arg(ps.size()));
            return;
        }
        // Three cells that are not empty, with one or two tabs between them; a third tab in a row
        // or a tab at either end fails.
        static const QRegularExpression columns(
            QStringLiteral("^[^\\t]+\\t{1,2}[^\\t]+\\t{1,2}[^\\t]+$"));
        const int lines = int(ps.size()) - 2;
        for (int line = 0; line < lines; ++line) {
            const OutlineParagraph &p = ps[2 + line];
            const int number = 3 + line;
            if (!columns.match(p.text).hasMatch())
                fault(QStringLiteral(
                          "paragraph %1: \"%2\" is not three columns separated by one or two tabs")
                          .arg(number)
                          .arg(p.text));
            if (p.pictures)
                fault(QStringLiteral("paragraph %1: the prefix sheet holds a picture").arg(number));
            // The header has to have three columns as well, but it is set smaller than the rest
            // and gives no prefix line.
            if (line == 0) {
                if (p.sizes != QSet<int> {16})
                    fault(QStringLiteral("paragraph %1: the header line is not at 8 points")
                              .arg(number));
                continue;
            }
            if (p.sizes != QSet<int> {24} || !p.allBold)
                fault(QStringLiteral("paragraph %1: a prefix line is not bold 12 points")
                          .arg(number));
            // A sheet may write the minus as an en dash or a minus sign. Both become an ASCII
            // hyphen, so that the pattern and a conversion to a number accept the exponent.
            QString exponent = p.superscript;
            exponent.replace(QChar(0x2013), QLatin1Char('-'))
                .replace(QChar(0x2212), QLatin1Char('-'));
            // The start of the text is compared with the superscript as written, but the pattern
            // with the normalised form. For "10−6" the text must begin with 10 and the sheet's own
            // minus, while "-6" is matched. Zero, a plus sign and leading zeros are refused.
            static const QRegularExpression power(QStringLiteral("^-?[1-9][0-9]*$"));
            if (!p.text.startsWith(QLatin1String("10") + p.superscript) ||
                !power.match(exponent).hasMatch())
                fault(QStringLiteral(
                          "paragraph %1: does not begin with 10 to a power set as superscript")
                          .arg(number));
            // Skipping empty parts makes two tabs count as one separator. A line with faults is
            // still recorded, with an empty name or symbol where a cell is lacking.
            const QStringList cells = p.text.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            m_report.figures.prefixLines.append(
                {exponent, cells.value(1), cells.size() == 3 ? cells[2] : QString()});
            // The micro sign U+00B5 and the Greek mu U+03BC look the same on screen, so only the
            // code tells them apart.
            if (exponent == QLatin1String("-6") && !p.text.contains(QChar(0x00b5)))
                fault(
                    QStringLiteral("paragraph %1: the micro prefix's symbol is not the micro sign")
                        .arg(number));
        }
        if (!m_outline.words.contains("super") || !m_outline.words.contains("nosupersub"))
            fault(QStringLiteral("the exponents are not set with \\super and \\nosupersub"));
    }

    // Every formula is a dense PNG in \*\shppict followed at once by its metafile in
    // \nonshppict, the two in one paragraph.
    void checkPictures()
    {
        const QList<OutlinePicture> &pictures = m_outline.pictures;
        for (int i = 0; i < pictures.size(); ++i) {
            const OutlinePicture &p = pictures[i];
            if (p.container == "nonshppict") {
                // Only metafiles are counted, so a formula with its two pictures counts once.
                ++m_report.figures.pictures;
                if (i == 0 || pictures[i - 1].container != "shppict")
                    fault(QStringLiteral("picture %1 (paragraph %2): a metafile without its "
                                         "dense picture before it")
                              .arg(i + 1)
                              .arg(p.paragraph + 1));
                checkPicture(i, p);
            } else if (p.container == "shppict") {
                // The metafile is needed as the measure for the dense picture, so without one in
                // the same paragraph the pair is reported and the dense picture is not examined
                // further.
                if (i + 1 >= pictures.size() || pictures[i + 1].container != "nonshppict" ||
                    pictures[i + 1].paragraph != p.paragraph)
                    fault(QStringLiteral("picture %1 (paragraph %2): a dense picture without "
                                         "its metafile after it")
                              .arg(i + 1)
                              .arg(p.paragraph + 1));
                else
                    checkDensePicture(i, p, pictures[i + 1]);
            } else {
                fault(QStringLiteral("picture %1 (paragraph %2): outside \\*\\shppict and "
                                     "\\nonshppict")
                          .arg(i + 1)
                          .arg(p.paragraph + 1));
            }
        }
    }

    // Judges the layout of the data and not its meaning. It stops at the first bad line, and the
    // callers give up on the picture when it returns false, before anything is decoded.
    bool checkHexLines(const QByteArray &rawData, const std::function<void(QString)> &pictureFault)
    {
        // One line end before the data and one after it belong to the group's layout. Only one is
        // removed on each side, so further blank lines show up as faults.
        QByteArray raw = rawData;
        if (raw.startsWith("\r\n"))
            raw = raw.mid(2);
        if (raw.endsWith("\r\n"))
            raw.chop(2);
        const QList<QByteArray> lines = raw.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            const bool last = i == lines.size() - 1;
            if (!last && !line.endsWith('\r')) {
                pictureFault(QStringLiteral("data line %1 does not end with CR LF").arg(i + 1));
                return false;
            }
            if (!last)
                line.chop(1);
            // A line of 78 digits holds 39 bytes, and only the last line may be shorter. Data of
            // 100 bytes is 200 digits, in lines of 78, 78 and 44.
            if (!lowerHex(line) || (last ? line.size() > 78 : line.size() != 78)) {
                pictureFault(
                    QStringLiteral("data line %1 is not lower-case hexadecimal, 78 digits a line")
                        .arg(i + 1));
                return false;
            }
        }
        return true;
    }

    // Checks the dense picture's words, properties and data, then its size against the bitmap
    // inside the metafile. The metafile is only read here as a measure; its own faults are left to
    // checkPicture().
    void checkDensePicture(int index, const OutlinePicture &dense, const OutlinePicture &metafile)
    {
        const QString where =
            QStringLiteral("picture %1 (paragraph %2)").arg(index + 1).arg(dense.paragraph + 1);
        auto pictureFault = [&](const QString &what) {
            fault(where + QStringLiteral(": ") + what);
        };
        // The expected words are the metafile's own with the first one replaced, so the size words
        // must agree in value and in order.
        QList<std::pair<QByteArray, std::optional<int>>> expectedWords = metafile.words;
        if (!expectedWords.isEmpty())
            expectedWords[0] = {"pngblip", std::nullopt};
        if (dense.words != expectedWords)
            pictureFault(QStringLiteral("not \\pngblip with the size words of its metafile"));
        // The quantities follow, but for a formula without symbols, and the computable form
        // after them, but for a formula without one.
        const qsizetype count = dense.properties.size();
        const auto named = [&](qsizetype i, const char *name) {
            return dense.properties[i].first == QLatin1String(name);
        };
        // The order of the tests matters: the count is known to be 2 to 4 before an entry is read
        // by index. With three properties the third must be wzQuantities, so wzComputable can
        // appear only as the fourth.
        if (!dense.hasPropertyGroup || count < 2 || count > 4 || !named(0, "wzDescription") ||
            !named(1, "wzTeX") || (count >= 3 && !named(2, "wzQuantities")) ||
            (count == 4 && !named(3, "wzComputable")) ||
            std::any_of(dense.properties.begin(), dense.properties.end(),
                        [](const auto &p) { return p.second.trimmed().isEmpty(); }))
            pictureFault(QStringLiteral("its \\*\\picprop does not hold a wzDescription, a "
                                        "wzTeX, maybe wzQuantities and then maybe wzComputable, "
                                        "in that order, none empty"));
        else
            m_report.figures.formulaTexts.append({dense.properties[0].second,
                                                  dense.properties[1].second,
                                                  dense.properties.value(2).second});
        // The data follows the properties' group.
        const QByteArray raw = dense.rawData.mid(dense.rawData.lastIndexOf('}') + 1);
        // If the data holds no closing brace, lastIndexOf() gives -1 and the cut starts at 0, so
        // all of it is checked.
        if (!checkHexLines(raw, pictureFault))
            return;
        if (dense.hex.size() % 2) {
            pictureFault(QStringLiteral("an odd number of hexadecimal digits"));
            return;
        }
        const QByteArray png = QByteArray::fromHex(dense.hex);
        // IHDR: width, height, bit depth, colour type (0 grey or 3 palette).
        if (!png.startsWith("\x89PNG\r\n\x1a\n") || png.size() < 33 || png.mid(12, 4) != "IHDR") {
            pictureFault(QStringLiteral("the dense picture is not a PNG"));
            return;
        }
        // The 8-byte signature is followed by the chunk's length (4), its name at 12 and its
        // contents from 16: width, height, then bit depth at 24 and colour type at 25. With its
        // checksum the chunk ends at 33, the least size accepted above.
        const int depth = uchar(png[24]), colourType = uchar(png[25]);
        if ((colourType != 0 && colourType != 3) || depth > 8)
            pictureFault(QStringLiteral("the dense picture is not grey or palette at 8 bits or "
                                        "fewer (bit depth %1, colour type %2)")
                             .arg(depth)
                             .arg(colourType));
        QImage image;
        // The header test above has read only the first bytes; this decodes the whole picture.
        if (!image.loadFromData(png, "PNG")) {
            pictureFault(QStringLiteral("the dense PNG does not decode"));
            return;
        }
        QString error;
        const WmfFile wmf = WmfFile::read(QByteArray::fromHex(metafile.hex), &error);
        if (!error.isEmpty() || wmf.records.size() < 3)
            return; // the metafile's own check says why
        // The StretchDIB record has eleven 16-bit words, 22 bytes, before its bitmap.
        const DibImage dib = DibImage::read(wmf.records[2].parameters.mid(22), &error);
        if (!error.isEmpty())
            return;
        // Both sides must match exactly: a bitmap of 112 × 36 pixels needs a dense picture of 448
        // × 144.
        if (image.size() != QSize(dib.width, dib.height) * DenseFactor)
            pictureFault(QStringLiteral("the dense picture is %1 × %2 pixels, not %3 times its "
                                        "metafile's %4 × %5")
                             .arg(image.width())
                             .arg(image.height())
                             .arg(DenseFactor)
                             .arg(dib.width)
                             .arg(dib.height));
        m_report.figures.densePngBytes += png.size();
    }

    // Goes from the outside inwards: the picture's words, the hexadecimal data, the metafile
    // header, its records, the bitmap, and at last the size at which it is shown. It returns where
    // later steps would read something that is not there and otherwise collects further faults.
    void checkPicture(int index, const OutlinePicture &picture)
    {
        const QString where =
            QStringLiteral("picture %1 (paragraph %2)").arg(index + 1).arg(picture.paragraph + 1);
        auto pictureFault = [&](const QString &what) {
            fault(where + QStringLiteral(": ") + what);
        };

        QSet<QByteArray> sizeWords;
        // Five words in all, with a set of four different names after the first, leave no room for
        // a double or an extra one. The size words may come in any order, but each needs a value,
        // since the values are read without a further test below.
        bool wordsOk = !picture.words.isEmpty() && picture.words[0].first == "wmetafile" &&
            picture.words[0].second == 8 && picture.words.size() == 5;
        for (int i = 1; i < picture.words.size(); ++i) {
            sizeWords.insert(picture.words[i].first);
            wordsOk = wordsOk && picture.words[i].second.has_value();
        }
        if (!wordsOk || sizeWords != QSet<QByteArray> {"picw", "pich", "picwgoal", "pichgoal"}) {
            pictureFault(QStringLiteral(
                "not \\wmetafile8 with exactly \\picw, \\pich, \\picwgoal and \\pichgoal"));
            return;
        }
        const int picw = *picture.value("picw"), pich = *picture.value("pich");
        const int goalw = *picture.value("picwgoal"), goalh = *picture.value("pichgoal");

        if (!checkHexLines(picture.rawData, pictureFault))
            return;
        if (picture.hex.size() % 2) {
            pictureFault(QStringLiteral("an odd number of hexadecimal digits"));
            return;
        }
        const QByteArray data = QByteArray::fromHex(picture.hex);

        QString error;
        const WmfFile wmf = WmfFile::read(data, &error);
        if (!error.isEmpty()) {
            pictureFault(QStringLiteral("metafile: %1").arg(error));
            return;
        }
        // The metafile states its size in 16-bit words, so it is doubled for the comparison with
        // the byte count.
        if (wmf.type != 1 || wmf.headerWords != 9 || wmf.version != 0x0300 || wmf.objects != 0 ||
            wmf.members != 0 || wmf.sizeWords * 2 != quint32(data.size()) || wmf.trailingBytes != 0)
            pictureFault(QStringLiteral("the metafile header is not that of a memory metafile of "
                                        "version 0300h, 9 header words, no objects, its own size"));
        // The number of records is tested first, since the four are read by index here and below.
        if (wmf.records.size() != 4 || wmf.records[0].function != WmfFile::SetWindowOrg ||
            wmf.records[1].function != WmfFile::SetWindowExt ||
            wmf.records[2].function != WmfFile::StretchDib ||
            wmf.records[3].function != WmfFile::EndOfFile) {
            pictureFault(QStringLiteral(
                "the records are not SetWindowOrg, SetWindowExt, StretchDIB and the end"));
            return;
        }
        const WmfRecord &org = wmf.records[0], &ext = wmf.records[1], &blt = wmf.records[2];
        // A record starts with its size in two words and its function in one; two parameters make
        // 5.
        if (org.sizeWords != 5 || org.word(0) != 0 || org.word(1) != 0)
            pictureFault(QStringLiteral("the window origin is not (0, 0)"));
        // Metafile records store their parameters in reverse, the vertical one first, so word 0 is
        // compared with \pich and word 1 with \picw.
        if (ext.sizeWords != 5 || ext.word(0) != pich || ext.word(1) != picw)
            pictureFault(QStringLiteral("the window extent is not (\\picw, \\pich)"));
        if (wmf.largestRecordWords != blt.sizeWords)
            pictureFault(QStringLiteral("the header's largest record is not the bitmap record"));

        const DibImage dib = DibImage::read(blt.parameters.mid(22), &error);
        if (!error.isEmpty()) {
            pictureFault(QStringLiteral("bitmap: %1").arg(error));
            return;
        }
        // Words 0 and 1 are the raster operation and word 2 the colour use. Then come the source's
        // height, width, y and x, and the target's height, width, y and x, again vertical before
        // horizontal.
        if (blt.dword(0) != WmfFile::SrcCopy || blt.word(2) != 0 || blt.word(3) != dib.height ||
            blt.word(4) != dib.width || blt.word(5) || blt.word(6) || blt.word(7) != pich ||
            blt.word(8) != picw || blt.word(9) || blt.word(10))
            pictureFault(QStringLiteral("StretchDIB does not copy the whole bitmap (SRCCOPY, "
                                        "DIB_RGB_COLORS) into (0, 0, \\picw, \\pich)"));
        // Bitmap rows are padded to a multiple of four bytes: 113 pixels take 339 bytes and occupy
        // 340, while 112 pixels take 336 and need no padding.
        const qsizetype stride = (qsizetype(dib.width) * 3 + 3) / 4 * 4;
        // A positive height means that the rows are stored from the bottom up. The return matters,
        // because the loop below reads pixels from the decoded image.
        if (dib.planes != 1 || dib.bitCount != 24 || dib.compression != 0 || dib.height <= 0 ||
            dib.colourTableEntries != 0 || dib.xPixelsPerMetre != 3780 ||
            dib.yPixelsPerMetre != 3780 || dib.pixelBytes != stride * dib.height ||
            dib.image.isNull()) {
            pictureFault(QStringLiteral("the bitmap is not 24-bit, uncompressed, bottom-up, "
                                        "without colour table, 3780 pixels a metre"));
            return;
        }

        const int w = dib.width, h = dib.height;
        if (w < 112 || w > 428 || h < 36 || h > 171)
            pictureFault(QStringLiteral("%1 × %2 pixels, outside 112-428 × 36-171").arg(w).arg(h));
        // Counts the distinct colours over all pixels. The rows are read as 32-bit values, which
        // requires an image format of that width, and the top byte is set to full alpha so that it
        // makes no difference here or against qRgb() below.
        QSet<QRgb> colours;
        for (int y = 0; y < h; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(dib.image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                colours.insert(line[x] | 0xff000000u);
        }
        if (colours.size() < 9 || colours.size() > 15)
            pictureFault(QStringLiteral("%1 colours, not 9 to 15").arg(colours.size()));
        if (!colours.contains(qRgb(34, 30, 31)) || !colours.contains(qRgb(255, 255, 255)))
            pictureFault(QStringLiteral("lacks the near-black RGB(34, 30, 31) or the white"));
        // The sizes are in hundredths of a millimetre, 100000 to the metre, at 3780 pixels a
        // metre. The division drops the fraction: 112 pixels give 2962, not 2963.
        if (picw != w * 100000 / 3780 || pich != h * 100000 / 3780)
            pictureFault(QStringLiteral("\\picw%1\\pich%2 do not follow from %3 × %4 pixels")
                             .arg(picw)
                             .arg(pich)
                             .arg(w)
                             .arg(h));

        SheetFigures &f = m_report.figures;
        // At 96 pixels an inch a pixel is 1440 / 96 = 15 twips. One twip of rounding is allowed in
        // each direction.
        const bool atFifteen = std::abs(goalw - 15 * w) <= 1 && std::abs(goalh - 15 * h) <= 1;
        if (goalw > 3990)
            pictureFault(QStringLiteral("shown %1 twips wide, more than 3990").arg(goalw));
        if (atFifteen) {
            ++f.picturesAtFifteenTwips;
            // A picture of 261 pixels is 3915 twips wide at this scale; a wider one has to be
            // shown reduced.
            if (w > 261)
                pictureFault(
                    QStringLiteral(
                        "%1 pixels wide at 15 twips a pixel; only pictures up to 261 pixels are")
                        .arg(w));
        } else {
            ++f.reducedPictures;
            // Compares the scale across with the scale down; 1 means that the proportions are
            // kept. A picture of 400 × 100 pixels shown as 3600 × 900 twips gives 9 / 9 = 1, while
            // 3600 × 600 gives 9 / 6 = 1.5 and fails.
            const double aspect = (double(goalw) / w) / (double(goalh) / h);
            if (w < 260 || goalw < 3465 || goalw > 3990 || aspect < 0.7 || aspect > 1.3)
                pictureFault(QStringLiteral("%1 × %2 pixels shown as %3 × %4 twips: neither 15 "
                                            "twips a pixel nor a reduction to 3465-3990 twips")
                                 .arg(w)
                                 .arg(h)
                                 .arg(goalw)
                                 .arg(goalh));
        }
    }

    QString m_name;
    // A reference and not a copy: the caller's document has to exist for as long as this object is
    // used.
    const QByteArray &m_data;
    RtfOutline m_outline;
    SheetReport m_report;
    // Stays -1 until checkFonts() finds a Symbol font, and that value also means that none is
    // listed.
    int m_symbolFont = -1;
};

} // namespace

// The Checker is a temporary that lives until the report has been returned, so `document` outlasts
// the reference it holds, and no state passes from one sheet to the next.
SheetReport SheetChecker::check(const QString &name, const QByteArray &document)
{
    return Checker(name, document).run();
}

} // namespace ContentCheck
