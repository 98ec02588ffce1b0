#pragma once

// The window shown larger: every place and size of the form table (FormTable.h, form pixels at
// 96 dpi) times one scale s, in device-independent pixels. The table itself stays at 1x, so a
// row added to it scales with the rest.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Form {

// The steps of the zoom, in percent; 100 shows the window exactly as the form has it.
inline constexpr int ScaleSteps[] = {100, 125, 150, 175, 200, 250, 300};
inline constexpr int OriginalScale = 100;

bool IsScaleStep(int percent);
// The step after `percent` in `direction` (+1 larger, -1 smaller), held at the ends. A percent
// between steps goes to the nearest step in that direction.
int NextScaleStep(int percent, int direction);

// A length, size or box of the form times `scale`. Edges are rounded, not widths, so boxes
// that meet at 1x still meet at any scale.
int Scaled(int value, qreal scale);
QSize Scaled(QSize size, qreal scale);
QPoint Scaled(QPoint point, qreal scale);
QRect Scaled(QRect box, qreal scale);

// Where a window of `size`, whose top-left corner stood at `corner`, goes after a zoom: the
// corner stays, unless the window would then leave `screen`; then it is moved back inside
// (a window larger than the screen keeps its left and top edges on the screen's).
QPoint ZoomedCorner(QPoint corner, QSize size, QRect screen);

} // namespace Form
