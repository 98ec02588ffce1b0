/*
 * Lays out a three-column table twice from one measurement, as RTF paragraphs and as plain text.
 * Both outputs ask layout for their tab counts: it measures the first two cells of each line with
 * textWidth, picks a tab stop for the second and the third column, and counts the tabs that carry
 * each line there. The header is entry 0 of those counts, so row i of the table reads entry i + 1.
 * A measured character of unknown width, or a gap of more than two tabs, throws SourceError.
 */
#include "PrefixTable.h"

#include "RtfText.h"

#include <QHash>

#include <algorithm>

namespace {

// A raised exponent is set about two thirds the size of its line.
constexpr double SuperscriptScale = 2.0 / 3.0;
// Room kept between a column's text and the next column: at least 8 pixels, so that the
// header's words stand clearly apart even where a face sets them a little wider.
constexpr int MinGap = 120;
constexpr QChar EnDash(0x2013);

// Advance widths of the bold sans-serif face (Arial Bold, metric-compatible with Helvetica
// Bold and Liberation Sans Bold), in thousandths of the em.
const QHash<QChar, int> &widths()
{
    static const QHash<QChar, int> table = [] {
        QHash<QChar, int> t;
        const char *lower = "abcdefghijklmnopqrstuvwxyz";
        // Each width stands at its letter's place in the string above, so both must keep the same
        // order and hold the 26 entries the loop reads.
        const int lowerWidths[] = {556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889,
                                   611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500};
        for (int i = 0; i < 26; ++i)
            t.insert(QLatin1Char(lower[i]), lowerWidths[i]);
        const char *upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        const int upperWidths[] = {722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833,
                                   722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611};
        for (int i = 0; i < 26; ++i)
            t.insert(QLatin1Char(upper[i]), upperWidths[i]);
        for (char d = '0'; d <= '9'; ++d)
            t.insert(QLatin1Char(d), 556);
        t.insert(QLatin1Char(' '), 278);
        t.insert(QChar(0x00a0), 278); // no-break space
        t.insert(QLatin1Char('('), 333);
        t.insert(QLatin1Char(')'), 333);
        t.insert(QLatin1Char(','), 278);
        t.insert(QLatin1Char('.'), 278);
        t.insert(QLatin1Char('-'), 333);
        t.insert(QLatin1Char('\''), 238);
        t.insert(QChar(0x00b0), 400); // degree sign
        t.insert(EnDash, 556);
        t.insert(QChar(0x00b5), 611); // micro sign
        // An accented letter takes its base letter's width (ą as a, ł as l). One that is not
        // listed makes textWidth throw, so a new letter in a measured cell needs an entry here.
        t.insert(QChar(0x0105), 556); // ą
        t.insert(QChar(0x0107), 556); // ć
        t.insert(QChar(0x0119), 556); // ę
        t.insert(QChar(0x0142), 278); // ł
        t.insert(QChar(0x0144), 611); // ń
        t.insert(QChar(0x00f3), 611); // ó
        t.insert(QChar(0x015b), 556); // ś
        t.insert(QChar(0x017a), 500); // ź
        t.insert(QChar(0x017c), 500); // ż
        t.insert(QChar(0x0141), 611); // Ł
        t.insert(QChar(0x015a), 667); // Ś
        t.insert(QChar(0x017b), 611); // Ż
        return t;
    }();
    return table;
}

QString shownExponent(const QString &exponent)
{
    QString e = exponent;
    return e.replace(QLatin1Char('-'), EnDash);
}

// Strictly past x: a position already on a stop moves on to the next, 720 to 1440, as a tab does.
int nextStop(int x)
{
    return (x / PrefixTable::TabStop + 1) * PrefixTable::TabStop;
}

// The stop a column starts at: the first one past every line's previous column plus a gap.
int columnStop(const QList<int> &ends)
{
    // The list must not be empty; layout puts the header's end in first, so a table without rows
    // still works.
    const int widest = *std::max_element(ends.begin(), ends.end());
    int stop = PrefixTable::TabStop;
    // With a widest end of 600 the sum is 720 and the first stop will do; at 601 it is 721 and the
    // column moves to 1440.
    while (stop < widest + MinGap)
        stop += PrefixTable::TabStop;
    return stop;
}

int tabsBetween(int end, int stop)
{
    int tabs = 0;
    // Walks the stops as a view would: from 500 to a column at 1440 it passes 720 and takes 2
    // tabs, from 800 it takes 1.
    for (int x = end; x < stop; x = nextStop(x))
        ++tabs;
    // A short cell beside a much longer one can need three, such as 500 to 2160. That stops here,
    // since the tabs helper in rtfLines writes one tab or two and nothing else.
    if (tabs < 1 || tabs > 2)
        throw SourceError(QStringLiteral("a prefix table column needs %1 tabs").arg(tabs));
    return tabs;
}

struct Layout
{
    QList<int> firstGap, secondGap; // tabs a line, header first
};

// Works from left to right, because the second column's stop has to be known before the ends of
// its cells can be. The third column is not measured, as nothing follows it.
Layout layout(const PrefixTableSource &table)
{
    QList<int> firstEnds, secondStarts;
    firstEnds.append(PrefixTable::textWidth(table.columns[0], PrefixTable::HeaderPoints));
    // The exponent is measured as it is shown: an en dash is 556 wide, a hyphen 333. For "-3" the
    // parts come to 266 and 177 twips, so the cell ends at 443.
    for (const PrefixRow &r : table.rows)
        firstEnds.append(PrefixTable::textWidth(QStringLiteral("10"), PrefixTable::RowPoints) +
                         PrefixTable::textWidth(shownExponent(r.exponent),
                                                PrefixTable::RowPoints * SuperscriptScale));
    const int second = columnStop(firstEnds);
    QList<int> secondEnds;
    // Ends count from the start of the line, not of the column, so that they compare directly with
    // tab stops.
    secondEnds.append(second + PrefixTable::textWidth(table.columns[1], PrefixTable::HeaderPoints));
    for (const PrefixRow &r : table.rows)
        secondEnds.append(second + PrefixTable::textWidth(r.name, PrefixTable::RowPoints));
    const int third = columnStop(secondEnds);

    Layout l;
    for (int i = 0; i < firstEnds.size(); ++i) {
        l.firstGap.append(tabsBetween(firstEnds[i], second));
        l.secondGap.append(tabsBetween(secondEnds[i], third));
    }
    return l;
}

} // namespace

int PrefixTable::textWidth(const QString &text, double points)
{
    int thousandths = 0;
    for (const QChar c : text) {
        const auto it = widths().constFind(c);
        if (it == widths().constEnd())
            throw SourceError(
                QStringLiteral("no width known for \"%1\" in \"%2\"").arg(c).arg(text));
        thousandths += *it;
    }
    // A point is 20 twips. The sum is cut to whole twips once, at the end: "10" at 12 points is
    // 1112 * 12 * 20 / 1000 = 266.88, giving 266.
    return int(thousandths * points * 20 / 1000);
}

QList<QByteArray> PrefixTable::rtfLines(const PrefixTableSource &table)
{
    const Layout l = layout(table);
    auto tabs = [](int n) {
        return QByteArray(n == 1 ? "\\tab " : "\\tab\\tab ");
    };
    QList<QByteArray> lines;
    lines.append(RtfText::escape(table.columns[0]) + tabs(l.firstGap[0]) +
                 RtfText::escape(table.columns[1]) + tabs(l.secondGap[0]) +
                 RtfText::escape(table.columns[2]));
    for (int i = 0; i < table.rows.size(); ++i) {
        const PrefixRow &r = table.rows[i];
        // \fs counts half-points, so 12 points is \fs24. It is written in the first row alone and
        // stays in force for the rest, so the lines must be put out in order and within one group.
        QByteArray line = i == 0 ? "\\fs" + QByteArray::number(RowPoints * 2) + ' ' : QByteArray();
        // The space after \super ends the control word and is not shown. \nosupersub needs none,
        // because the backslash of the following \tab ends it; it must come before the tab so that
        // the name returns to the baseline.
        line += "10\\super " + RtfText::escape(shownExponent(r.exponent)) + "\\nosupersub" +
            tabs(l.firstGap[i + 1]) + RtfText::escape(r.name) + tabs(l.secondGap[i + 1]) +
            RtfText::escape(r.symbol);
        lines.append(line);
    }
    return lines;
}

QStringList PrefixTable::textLines(const PrefixTableSource &table)
{
    const Layout l = layout(table);
    auto tabs = [](int n) {
        return QString(n, QLatin1Char('\t'));
    };
    QStringList lines;
    lines.append(table.columns[0] + tabs(l.firstGap[0]) + table.columns[1] + tabs(l.secondGap[0]) +
                 table.columns[2]);
    for (int i = 0; i < table.rows.size(); ++i) {
        const PrefixRow &r = table.rows[i];
        lines.append(QStringLiteral("10") + shownExponent(r.exponent) + tabs(l.firstGap[i + 1]) +
                     r.name + tabs(l.secondGap[i + 1]) + r.symbol);
    }
    return lines;
}
