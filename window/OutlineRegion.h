#pragma once

// The window's outline from its background picture: every pixel whose value equals that of the
// top-left pixel (the key) is cut out, holes enclosed by the drawing included. Palette pictures
// are compared by palette index, never by colour.

#include <QImage>
#include <QRegion>

#include <functional>

// Calls `run(a, b, y)` for each maximal run of key pixels, columns a to b (b exclusive), row by
// row from the top and left to right, as the scan finds it. Throws Exception for a picture
// without pixels, which has no key.
void ForEachKeyRun(const QImage &picture, const std::function<void(int a, int b, int y)> &run);

// One bit a pixel, set where the picture is drawn (not key), at the picture's size: the window's
// shape in the picture's own pixels.
QImage OutlineMask(const QImage &picture);

// The shape at `scale`: the 1x mask scaled by nearest neighbour to the scaled picture's size,
// so each pixel of the window is in or out as the 1x pixel it comes from, never blended.
QImage ScaledOutlineMask(const QImage &picture, qreal scale);

// The picture's rectangle without its key pixels, at `scale` (1: the picture's own pixels).
// Built from the mask as one bitmap region, the same set of pixels that taking each key run out
// by exclusive or leaves.
QRegion OutlineRegion(const QImage &picture, qreal scale = 1.0);
