/*
 * Scales form pixels, finds the neighbouring zoom step and keeps a zoomed window on its screen, by
 * arithmetic on the arguments and ScaleSteps alone.
 */
#include "FormScale.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Form {

bool IsScaleStep(int percent)
{
    return std::find(std::begin(ScaleSteps), std::end(ScaleSteps), percent) != std::end(ScaleSteps);
}

int NextScaleStep(int percent, int direction)
{
    if (direction > 0) {
        // The first larger step is the nearest only because ScaleSteps ascends: 130 gives 150,
        // while 300 finds none and stays 300.
        for (int step : ScaleSteps) {
            if (step > percent)
                return step;
        }
        return std::end(ScaleSteps)[-1];
    }
    for (auto step = std::rbegin(ScaleSteps); step != std::rend(ScaleSteps); ++step) {
        if (*step < percent)
            return *step;
    }
    return ScaleSteps[0];
}

int Scaled(int value, qreal scale)
{
    return int(std::lround(value * scale));
}

QSize Scaled(QSize size, qreal scale)
{
    return {Scaled(size.width(), scale), Scaled(size.height(), scale)};
}

QPoint Scaled(QPoint point, qreal scale)
{
    return {Scaled(point.x(), scale), Scaled(point.y(), scale)};
}

QRect Scaled(QRect box, qreal scale)
{
    const int left = Scaled(box.x(), scale);
    const int top = Scaled(box.y(), scale);
    // For x 1 and width 1 at 1.5 the edges round to 2 and 3, leaving width 1; the width rounded
    // alone would be 2.
    return {left, top, Scaled(box.x() + box.width(), scale) - left,
            Scaled(box.y() + box.height(), scale) - top};
}

QPoint ZoomedCorner(QPoint corner, QSize size, QRect screen)
{
    // Right and bottom first, so a window larger than the screen ends on its left and top.
    int x = std::min(corner.x(), screen.x() + screen.width() - size.width());
    // Position plus height, since QRect::bottom() lies one pixel short of the edge.
    int y = std::min(corner.y(), screen.y() + screen.height() - size.height());
    x = std::max(x, screen.x());
    y = std::max(y, screen.y());
    return {x, y};
}

} // namespace Form
