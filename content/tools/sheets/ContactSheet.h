#pragma once

// A contact sheet for review: the sheet drawn roughly as the view shows it (title, headings,
// bulleted sub-headings, every picture at its goal size), so the formulas can be checked for
// crispness, size and alignment at a glance. Needs a GUI application for its fonts.

#include "SheetSource.h"

#include <QImage>
#include <QList>

namespace ContactSheet {

constexpr int ViewWidth = 284; // the sheet view's width in pixels

QImage paint(const SheetSource &sheet, const QList<QImage> &pictures);

} // namespace ContactSheet
