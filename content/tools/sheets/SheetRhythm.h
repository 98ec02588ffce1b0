#pragma once

// The sheets' vertical rhythm: how far below each heading its formula's ink begins. The view
// sets a formula's picture right under its heading's line, so the gap is the picture's own
// white above the ink, at the size the view shows it (a picture wider than the view is shown
// reduced). A formula book keeps that one gap on every page; the writer refuses a sheet whose
// gap strays from it.

#include "SheetSource.h"

#include <QImage>
#include <QList>
#include <QString>

struct HeadingGap
{
    QString sheet;
    QString heading; // the heading or bulleted sub-heading right above the formula
    int formula = 0; // the formula's index in its sheet
    double pixels = 0; // from the bottom of the heading's line to the formula's first ink
};

namespace SheetRhythm {

// How far a gap may stray from the book's usual one, in pixels.
constexpr double Tolerance = 1.0;

// Rows of paper above the first ink of a picture, at the picture's shown size.
double whiteAbove(const QImage &picture);

// One gap for each heading or sub-heading with a formula right under it, in document order.
// `pictures` are the sheet's formula pictures in document order.
QList<HeadingGap> measure(const SheetSource &sheet, const QList<QImage> &pictures);

// The most common gap, to the nearest pixel (the smallest of equally common ones).
double usual(const QList<HeadingGap> &gaps);
// The gaps farther than Tolerance from the usual one, in the order given.
QList<HeadingGap> outliers(const QList<HeadingGap> &gaps);
// Throws SourceError naming every outlier, its sheet and heading.
void check(const QList<HeadingGap> &gaps);

} // namespace SheetRhythm
