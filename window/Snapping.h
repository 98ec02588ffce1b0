#pragma once

// Where the main window may stand: an edge that comes closer than the snap distance to the same
// edge of the screen, or passes it, lies exactly on it. Every position change of the window
// passes through here.

#include <QPoint>
#include <QSize>

inline constexpr int SnapDistance = 10;

// `proposed` is the asked-for top-left corner, `window` the window's own size and `screen` the
// primary screen's whole size. The rules run left, top, bottom, right, each on what the ones
// before left, so a window larger than the screen lies on its right and bottom edges.
QPoint SnapToScreen(QPoint proposed, QSize window, QSize screen);

// The first placement: centred, any fraction dropped, a negative result taken as 0; snapped.
QPoint CentredOnScreen(QSize window, QSize screen);
