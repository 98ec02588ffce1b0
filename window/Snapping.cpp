/*
 * Pulls a proposed window corner onto nearby screen edges with plain arithmetic, keeping no state.
 */
#include "Snapping.h"

#include <algorithm>

QPoint SnapToScreen(QPoint proposed, QSize window, QSize screen)
{
    int x = proposed.x();
    int y = proposed.y();
    if (x < SnapDistance)
        x = 0;
    if (y < SnapDistance)
        y = 0;
    // Tests y as the top rule left it: a 600 high window at 475 on a 1080 screen ends at 1075,
    // past 1070, so y becomes 480.
    if (screen.height() - SnapDistance < y + window.height())
        y = screen.height() - window.height();
    if (screen.width() - SnapDistance < x + window.width())
        x = screen.width() - window.width();
    return {x, y};
}

QPoint CentredOnScreen(QSize window, QSize screen)
{
    const int x = std::max(0, (screen.width() - window.width()) / 2);
    const int y = std::max(0, (screen.height() - window.height()) / 2);
    return SnapToScreen({x, y}, window, screen);
}
