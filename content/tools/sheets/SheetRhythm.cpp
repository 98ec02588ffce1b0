/*
 * Measures the blank rows above the ink of the pictures that stand right under a heading, and
 * refuses a set of gaps that is uneven. The gaps are rounded to find the most common one, then
 * compared unrounded with it. Each gap carries its sheet's title, so gaps of several sheets can be
 * joined in one list before the check.
 */
#include "SheetRhythm.h"

#include "FormulaBitmap.h"
#include "FormulaPicture.h"

#include <QMap>

#include <cmath>

double SheetRhythm::whiteAbove(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int rows = 0;
    for (; rows < rgb.height(); ++rows) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(rows));
        bool paper = true;
        // The fourth byte of an RGB32 pixel carries no colour, so it is forced to opaque before
        // the comparison.
        for (int x = 0; x < rgb.width() && paper; ++x)
            paper = (line[x] | 0xff000000u) == FormulaBitmap::Paper;
        if (!paper)
            break;
    }
    if (rgb.height() == 0)
        return 0;
    // Rows are scaled to the shown height: 8 blank rows of a picture 40 high, shown at 30, make 6
    // pixels. A picture that is all paper yields its full shown height.
    const QSize shown = FormulaPicture::goalSize(rgb.size()) / FormulaPicture::TwipsPerPixel;
    return rows * double(shown.height()) / rgb.height();
}

QList<HeadingGap> SheetRhythm::measure(const SheetSource &sheet, const QList<QImage> &pictures)
{
    QList<HeadingGap> gaps;
    int next = 0;
    // `next` counts formulas without a gap of their own too: after a heading with two formulas at
    // 0 and 1, the next heading is measured at index 2.
    auto gap = [&](const QString &heading) {
        if (next >= pictures.size())
            throw SourceError(
                QStringLiteral("\"%1\" has more formulas than pictures").arg(sheet.title));
        gaps.append({sheet.title, heading, next, whiteAbove(pictures[next])});
    };
    for (const Section &s : sheet.sections) {
        for (int f = 0; f < s.formulas.size(); ++f) {
            if (f == 0)
                gap(s.heading);
            ++next;
        }
        for (const SubSection &b : s.subSections) {
            gap(b.heading);
            ++next;
        }
    }
    return gaps;
}

double SheetRhythm::usual(const QList<HeadingGap> &gaps)
{
    QMap<long, int> counts;
    for (const HeadingGap &g : gaps)
        ++counts[std::lround(g.pixels)];
    long best = 0;
    int most = 0;
    // The map runs through its keys in ascending order and only a strictly higher count replaces
    // the best, so gaps 6, 6, 7, 7 give 6. An empty list gives 0.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return double(best);
}

QList<HeadingGap> SheetRhythm::outliers(const QList<HeadingGap> &gaps)
{
    const double u = usual(gaps);
    QList<HeadingGap> out;
    for (const HeadingGap &g : gaps) {
        // With a usual gap of 6, a gap of 7.0 still passes and 7.1 does not.
        if (std::abs(g.pixels - u) > Tolerance)
            out.append(g);
    }
    return out;
}

void SheetRhythm::check(const QList<HeadingGap> &gaps)
{
    const QList<HeadingGap> out = outliers(gaps);
    if (out.isEmpty())
        return;
    QStringList lines;
    for (const HeadingGap &g : out)
        lines.append(QStringLiteral("\"%1\", \"%2\": %3 px")
                         .arg(g.sheet, g.heading)
                         .arg(g.pixels, 0, 'f', 1));
    throw SourceError(QStringLiteral("the gap from a heading to its formula is %1 px on the "
                                     "sheets but strays by more than %2 px under\n%3")
                          .arg(usual(gaps), 0, 'f', 0)
                          .arg(Tolerance, 0, 'f', 0)
                          .arg(lines.join(QLatin1Char('\n'))));
}
