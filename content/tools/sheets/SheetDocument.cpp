/*
 * Turns a parsed sheet and its formula pictures into an RTF byte string, and separately lists the
 * sheet's paragraphs as plain text. The writer settles the font table first, then emits the title,
 * a blank paragraph and either the table or the sections. Formulas, pictures, quantities and
 * computable forms are paired by one running index, so their lists must share document order. The
 * plain-text walk repeats the layout rules on its own, so a paragraph added to one must be added
 * to the other.
 */
#include "SheetDocument.h"

#include "FormulaPicture.h"
#include "FormulaQuantities.h"
#include "LinearText.h"
#include "PrefixTable.h"
#include "RtfText.h"

#include <QSet>

namespace {

// Compared with the title: this sheet gets its own font order and a blank paragraph before its
// first bullet too, so renaming it in the source drops both.
const QString CapacitorSheet = QStringLiteral("Elektrostatyka");

// Sheets whose pictures stand in the Central European font itself rather than in a plain
// "Arial" entry of their own.
const QSet<QString> PicturesInTextFont = {QStringLiteral("Hydrostatyka"),
                                          QStringLiteral("Ruch po okręgu"),
                                          QStringLiteral("Sprężystość")};

// Which entry of the font table does what. -1: the sheet has no such entry.
struct Fonts
{
    int text = 0; // "Arial CE", character set 238: every run of text
    int ascii = -1; // "Arial", character set 0: the empty paragraphs
    int picture = 0; // where the pictures stand
    int bullet = -1; // "Symbol", character set 2
    QByteArray table; // the \fonttbl group
};

bool hasBullets(const SheetSource &sheet)
{
    for (const Section &s : sheet.sections) {
        if (!s.subSections.isEmpty())
            return true;
    }
    return false;
}

// The position of a kind in the list becomes its font number. A sheet of formulas with bullets,
// outside the named exceptions, gets text 0, picture 1 and bullet 2, while ascii stays -1.
Fonts fontsFor(const SheetSource &sheet)
{
    enum Kind { CentralEuropean, Ascii, Plain, Symbol };
    QList<Kind> kinds;
    if (sheet.title == CapacitorSheet)
        kinds = {Ascii, CentralEuropean, Plain};
    else if (sheet.isTable() || PicturesInTextFont.contains(sheet.title))
        kinds = {CentralEuropean, Ascii};
    else
        kinds = {CentralEuropean, Plain};
    if (hasBullets(sheet))
        kinds.append(Symbol);

    Fonts f;
    f.table = "{\\fonttbl";
    for (int i = 0; i < kinds.size(); ++i) {
        const QByteArray n = "{\\f" + QByteArray::number(i) + "\\fnil";
        switch (kinds[i]) {
        case CentralEuropean:
            f.text = i;
            f.table += n + "\\fcharset238{\\*\\fname Arial;}Arial CE;}";
            break;
        case Ascii:
            f.ascii = i;
            f.table += n + "\\fcharset0 Arial;}";
            break;
        case Plain:
            f.picture = i;
            f.table += n + " Arial;}";
            break;
        case Symbol:
            f.bullet = i;
            f.table += n + "\\fcharset2 Symbol;}";
            break;
        }
    }
    if (!kinds.contains(Plain))
        f.picture = f.text;
    f.table += '}';
    return f;
}

// Writes the body paragraph by paragraph, switching fonts only where the font changes.
class Writer
{
public:
    // The sheet, pictures and computable forms are held by reference and must outlive the writer;
    // the flattened formulas and quantities are its own.
    Writer(const SheetSource &sheet, const QList<FormulaPictures> &pictures,
           const SheetComputable &computable)
        : m_sheet(sheet)
        , m_pictures(pictures)
        , m_computable(computable)
        , m_formulas(sheet.formulas())
        , m_quantities(sheet.formulaQuantities())
        , m_fonts(fontsFor(sheet))
    {
    }

    QByteArray run()
    {
        m_out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045" + m_fonts.table + "\r\n" +
            "{\\colortbl ;\\red0\\green0\\blue128;}\r\n" +
            "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\fs16";
        // No font is in force yet, so the title writes its \f word even for font 0.
        m_font = -1;
        text(m_sheet.title);
        endParagraph();
        empty();
        // \pard ends the centring and \cf0 the blue; bold and size are character properties and
        // carry on into the body.
        m_out += "\\pard\\cf0";
        if (m_sheet.isTable())
            table();
        else
            sections();
        // Too few pictures stop the run in picture(); this catches a surplus, and a table sheet
        // passes only with no pictures at all.
        if (m_next != m_pictures.size())
            throw SourceError(QStringLiteral("\"%1\" has %2 formulas but %3 pictures were given")
                                  .arg(m_sheet.title)
                                  .arg(m_next)
                                  .arg(m_pictures.size()));
        m_out += "}\r\n";
        // The closing zero byte is part of the returned array and counts in its size.
        m_out += '\0';
        return m_out;
    }

private:
    void font(int f)
    {
        if (f != m_font) {
            m_out += "\\f" + QByteArray::number(f);
            m_font = f;
        }
    }

    // A control word right before text needs a space to end it.
    void delimit()
    {
        // If nothing but letters, digits or a minus follows the last backslash, a control word is
        // still open: \f0 before the text 12 would read as \f012. After \par and its line break
        // the scan meets \r and adds nothing.
        const qsizetype slash = m_out.lastIndexOf('\\');
        if (slash < 0 || slash + 1 >= m_out.size())
            return;
        for (qsizetype i = slash + 1; i < m_out.size(); ++i) {
            const char c = m_out[i];
            if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '-')
                return;
        }
        if (m_out[slash + 1] >= 'a' && m_out[slash + 1] <= 'z')
            m_out += ' ';
    }

    void text(const QString &t)
    {
        font(m_fonts.text);
        delimit();
        m_out += RtfText::escape(t);
    }

    void endParagraph() { m_out += "\\par\r\n"; }

    void empty()
    {
        // A sheet without an ascii entry keeps the font in force for its blank paragraphs.
        if (m_fonts.ascii >= 0)
            font(m_fonts.ascii);
        endParagraph();
    }

    void picture()
    {
        if (m_next >= m_pictures.size())
            throw SourceError(
                QStringLiteral("\"%1\" has more formulas than pictures").arg(m_sheet.title));
        const FormulaPictures &p = m_pictures[m_next];
        const QuantitySources quantities = m_quantities.value(m_next);
        // value() gives an empty default past the end, which lets a sheet without computable forms
        // pass an empty list.
        const std::optional<ComputableFormula> computable = m_computable.value(m_next);
        // The index moves on here, once the picture, quantities and computable form of the same
        // formula have been fetched.
        const QString &tex = m_formulas[m_next++];
        if (p.densePng.isEmpty())
            throw SourceError(QStringLiteral("the formula %1 has no dense picture").arg(tex));
        font(m_fonts.picture);
        m_out += FormulaPicture::rtfGroups(p.screen, p.densePng, LinearText::fromTex(tex), tex,
                                           FormulaQuantities::rtfValue(quantities),
                                           computable ? SheetComputables::rtfValue(*computable)
                                                      : QByteArray());
        endParagraph();
    }

    void bullet(const QString &t)
    {
        // These font words bypass font(): they sit inside groups, whose closing brace restores the
        // previous font, so m_font stays true. The indents of -200 and 200 twips cancel on the
        // first line and leave the bullet hanging.
        const QByteArray f = QByteArray::number(m_fonts.bullet);
        m_out += "\\pard{\\pntext\\f" + f + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f +
            "\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200";
        text(t);
        endParagraph();
        // Ends the bullet and the indent, so that the picture stands in an ordinary paragraph.
        m_out += "\\pard";
        picture();
    }

    void sections()
    {
        for (int i = 0; i < m_sheet.sections.size(); ++i) {
            const Section &s = m_sheet.sections[i];
            if (i > 0)
                empty();
            text(s.heading);
            endParagraph();
            for (int f = 0; f < s.formulas.size(); ++f)
                picture();
            for (int b = 0; b < s.subSections.size(); ++b) {
                if (b > 0 || m_sheet.title == CapacitorSheet)
                    empty();
                bullet(s.subSections[b].heading);
            }
        }
    }

    void table()
    {
        // Table lines are appended as raw RTF, so the font must be set before the first. A line
        // that opens with a backslash ends the preceding control word by itself.
        font(m_fonts.text);
        for (const QByteArray &line : PrefixTable::rtfLines(m_sheet.table)) {
            if (!line.startsWith('\\'))
                delimit();
            m_out += line;
            endParagraph();
        }
    }

    const SheetSource &m_sheet;
    const QList<FormulaPictures> &m_pictures;
    const SheetComputable &m_computable;
    const QStringList m_formulas;
    const QList<QuantitySources> m_quantities;
    Fonts m_fonts;
    QByteArray m_out;
    int m_font = -1;
    int m_next = 0;
};

} // namespace

QByteArray SheetDocument::write(const SheetSource &sheet, const QList<FormulaPictures> &pictures,
                                const SheetComputable &computable)
{
    return Writer(sheet, pictures, computable).run();
}

QStringList SheetDocument::paragraphTexts(const SheetSource &sheet)
{
    // Pictures and blank paragraphs both become empty strings. Heading A with one formula,
    // followed by heading B, gives A, empty, empty, B.
    QStringList p = {sheet.title, QString()};
    if (sheet.isTable())
        return p + PrefixTable::textLines(sheet.table);
    for (int i = 0; i < sheet.sections.size(); ++i) {
        const Section &s = sheet.sections[i];
        if (i > 0)
            p.append(QString());
        p.append(s.heading);
        for (int f = 0; f < s.formulas.size(); ++f)
            p.append(QString());
        for (int b = 0; b < s.subSections.size(); ++b) {
            if (b > 0 || sheet.title == CapacitorSheet)
                p.append(QString());
            p += {s.subSections[b].heading, QString()};
        }
    }
    return p;
}
