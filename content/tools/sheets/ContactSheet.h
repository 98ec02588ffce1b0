#pragma once

// A contact sheet for review: the sheet drawn roughly as the view shows it (title, headings,
// bulleted sub-headings, every picture at its goal size), so the formulas can be checked for
// crispness, size and alignment at a glance. In a gutter on the right each heading's gap to
// its formula's ink is marked and numbered, red where it strays from the book's usual gap.
// Needs a GUI application for its fonts.

#include "SheetRhythm.h"
#include "SheetSource.h"

#include <QImage>
#include <QList>

namespace ContactSheet {

constexpr int ViewWidth = 284; // the sheet view's width in pixels
constexpr int GutterWidth = 24;

// `gaps` are the sheet's own (SheetRhythm::measure), `usualGap` the book's.
QImage paint(const SheetSource &sheet, const QList<QImage> &pictures,
             const QList<HeadingGap> &gaps = {}, double usualGap = 0);

} // namespace ContactSheet
