/*
 * Parses the line-based source text into sheets and flattens a sheet's formulas and quantities
 * into lists. Indentation and the leading mark decide what a line is, and it is attached to the
 * last sheet, section or sub-heading read so far. Rules that need a whole section or sheet are
 * checked when the next one begins or the text ends. A fault raises an error and no partial result
 * is returned.
 */
#include "SheetSource.h"

// A section's own formulas come first, then those of its sub-headings; SheetDocument's writer
// counts pictures in this same order.
QStringList SheetSource::formulas() const
{
    QStringList all;
    for (const Section &s : sections) {
        all += s.formulas;
        for (const SubSection &sub : s.subSections)
            all.append(sub.formula);
    }
    return all;
}

// The walk must match formulas() step for step. A formula without quantities still contributes an
// empty list, so that an index means the same formula in both results.
QList<QuantitySources> SheetSource::formulaQuantities() const
{
    QList<QuantitySources> all;
    for (const Section &s : sections) {
        all += s.quantities;
        for (const SubSection &sub : s.subSections)
            all.append(sub.quantities);
    }
    return all;
}

namespace {

class Parser
{
public:
    QList<SheetSource> run(const QByteArray &utf8)
    {
        const QString text = QString::fromUtf8(utf8);
        // Decoding puts this character in place of malformed bytes, so finding it reveals them; a
        // source that really contains it is refused as well.
        if (text.contains(QChar::ReplacementCharacter))
            throw SourceError(QStringLiteral("the sources are not UTF-8"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (m_line = 1; m_line <= lines.size(); ++m_line) {
            QString line = lines[m_line - 1];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            readLine(line);
        }
        // The loop leaves the counter one past the end; set back, it makes a fault found while
        // closing name the last line.
        m_line = int(lines.size());
        // No further title follows the last sheet, so it has to be closed here.
        closeSheet();
        return std::move(m_sheets);
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw SourceError(QStringLiteral("line %1: %2").arg(m_line).arg(what));
    }

    void readLine(const QString &line)
    {
        // A # counts as a comment mark in the first column only.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            return;
        // This test must come before the one for four spaces, which a quantity line would also
        // pass.
        if (line.startsWith(QLatin1String("      "))) {
            readQuantity(line.mid(6));
            return;
        }
        if (line != line.trimmed() && !line.startsWith(QLatin1String("    ")) &&
            !line.startsWith(QLatin1String("  * ")))
            fail(QStringLiteral("an indented line is neither a formula nor a sub-heading"));
        if (line.endsWith(QLatin1Char(' ')) || line.contains(QLatin1Char('\t')))
            fail(QStringLiteral("trailing space or a tab"));

        if (line.startsWith(QLatin1String("= "))) {
            closeSheet();
            m_sheets.append(SheetSource {line.mid(2), {}, {}});
            return;
        }
        if (m_sheets.isEmpty())
            fail(QStringLiteral("text before the first sheet"));
        SheetSource &sheet = m_sheets.last();

        if (line.startsWith(QLatin1String("| "))) {
            // Together with the isTable() test for headings, this keeps a sheet either a table or
            // a set of sections, a choice the writer relies on.
            if (!sheet.sections.isEmpty())
                fail(QStringLiteral("a table line in a sheet of formulas"));
            readTableLine(sheet.table, line.mid(2));
        } else if (line.startsWith(QLatin1String("    "))) {
            readFormula(sheet, line.mid(4));
        } else if (line.startsWith(QLatin1String("  * "))) {
            if (sheet.sections.isEmpty())
                fail(QStringLiteral("a sub-heading before any heading"));
            Section &s = sheet.sections.last();
            // A section holds formulas of its own or sub-headings, never both, so the flattened
            // order cannot differ from the order in the source.
            if (!s.formulas.isEmpty())
                fail(QStringLiteral("a sub-heading after the heading's own formulas"));
            if (!s.subSections.isEmpty() && s.subSections.last().formula.isEmpty())
                fail(QStringLiteral("a sub-heading without a formula"));
            s.subSections.append(SubSection {headingText(line.mid(4)), {}, {}});
        } else {
            if (sheet.isTable())
                fail(QStringLiteral("a heading in the prefix table's sheet"));
            // The previous section is checked before the new one becomes the last, since
            // closeSection looks at the last one.
            closeSection();
            sheet.sections.append(Section {headingText(line), {}, {}, {}});
        }
    }

    QString headingText(const QString &text) const
    {
        // The length is counted in UTF-16 units, and both limits are allowed.
        if (text.size() < 3 || text.size() > 52)
            fail(QStringLiteral("the heading \"%1\" is not 3 to 52 characters long").arg(text));
        return text;
    }

    void readFormula(SheetSource &sheet, const QString &tex)
    {
        if (sheet.sections.isEmpty())
            fail(QStringLiteral("a formula before any heading"));
        // Four spaces are already cut off, so a fifth one shows up as a leading space and is
        // refused; with six the line would have been taken for a quantity.
        if (tex.trimmed() != tex || tex.isEmpty())
            fail(QStringLiteral("a formula line is indented by four spaces exactly"));
        Section &s = sheet.sections.last();
        if (!s.subSections.isEmpty()) {
            if (!s.subSections.last().formula.isEmpty())
                fail(QStringLiteral("a bulleted sub-heading holds one formula"));
            s.subSections.last().formula = tex;
            return;
        }
        if (s.formulas.size() == 2)
            fail(QStringLiteral("a heading holds one or two formulas"));
        s.formulas.append(tex);
        // One list is added for each formula to keep both lists the same length; readQuantity
        // fills the last one.
        s.quantities.append(QuantitySources());
    }

    // "symbol | name | unit" or "symbol | name | unit | constant", under its formula.
    void readQuantity(const QString &text)
    {
        const QStringList fields = text.split(QStringLiteral(" | "));
        if (fields.size() != 3 && fields.size() != 4)
            fail(QStringLiteral("a quantity is \"symbol | name | unit\", with \" | constant\" "
                                "for a constant"));
        for (const QString &f : fields) {
            // Splitting needs a space on both sides of the bar, so a bar typed without them stays
            // inside a field and is caught here.
            if (f.isEmpty() || f.trimmed() != f || f.contains(QLatin1Char('|')))
                fail(QStringLiteral("a quantity has an empty or badly spaced field"));
        }
        // With three fields value(3) is an empty string, which marks a quantity that is not a
        // constant.
        QuantitySource q {fields[0], fields[1], fields[2], fields.value(3), m_line};
        // The target is the latest formula: that of the last sub-heading, or else the section's
        // last. Under a sub-heading still waiting for its formula there is none, and the line is
        // refused.
        QuantitySources *under = nullptr;
        if (!m_sheets.isEmpty() && !m_sheets.last().sections.isEmpty()) {
            Section &s = m_sheets.last().sections.last();
            if (!s.subSections.isEmpty() && !s.subSections.last().formula.isEmpty())
                under = &s.subSections.last().quantities;
            else if (s.subSections.isEmpty() && !s.quantities.isEmpty())
                under = &s.quantities.last();
        }
        if (!under)
            fail(QStringLiteral("a quantity without a formula above it"));
        under->append(q);
    }

    void readTableLine(PrefixTableSource &table, const QString &text)
    {
        const QStringList cells = text.split(QStringLiteral(" | "));
        if (cells.size() != 3)
            fail(QStringLiteral("a table line has three columns"));
        // The first table line names the columns, and storing it is what makes isTable() true.
        if (table.columns.isEmpty()) {
            table.columns = cells;
            return;
        }
        static const QString power = QStringLiteral("10^");
        bool isNumber = false;
        // "10^-3" leaves "-3", which is checked as an integer but kept as text. A cell shorter
        // than the prefix leaves an empty string, which is no number.
        const QString exponent = cells[0].mid(power.size());
        exponent.toInt(&isNumber);
        if (!cells[0].startsWith(power) || !isNumber)
            fail(QStringLiteral("a prefix line begins with 10^N"));
        table.rows.append(PrefixRow {exponent, cells[1], cells[2]});
    }

    void closeSection()
    {
        if (m_sheets.isEmpty() || m_sheets.last().sections.isEmpty())
            return;
        const Section &s = m_sheets.last().sections.last();
        if (s.formulas.isEmpty() && s.subSections.isEmpty())
            fail(QStringLiteral("the heading \"%1\" has no formula").arg(s.heading));
        // Checking the last sub-heading is enough: readLine refuses a second one while the first
        // has no formula.
        if (!s.subSections.isEmpty() &&
            (s.subSections.size() != 2 || s.subSections.last().formula.isEmpty()))
            fail(QStringLiteral("the heading \"%1\" needs two sub-headings with a formula each")
                     .arg(s.heading));
    }

    void closeSheet()
    {
        closeSection();
        if (m_sheets.isEmpty())
            return;
        const SheetSource &sheet = m_sheets.last();
        // A table with its column line but no rows counts as empty too.
        if (sheet.sections.isEmpty() && sheet.table.rows.isEmpty())
            fail(QStringLiteral("the sheet \"%1\" is empty").arg(sheet.title));
    }

    QList<SheetSource> m_sheets;
    // Counted from 1, for error messages and for the line stored with a quantity.
    int m_line = 0;
};

} // namespace

QList<SheetSource> SheetSources::parse(const QByteArray &utf8)
{
    return Parser().run(utf8);
}
