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

// The picture's rectangle with each key run taken out by exclusive or, as it is found.
QRegion OutlineRegion(const QImage &picture);
