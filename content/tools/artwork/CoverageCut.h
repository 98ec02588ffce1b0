#pragma once

#include <QImage>

// Turns an antialiased drawing on a transparent canvas into hard-edged pixels: a pixel at
// least half covered is drawn at full strength in its own colour, any other one is left out.
// Nothing is blended toward the colour the picture is later keyed on, so a window cut to the
// picture's shape shows no fringe.
class CoverageCut
{
public:
    static bool covered(QRgb premultiplied) { return qAlpha(premultiplied) >= 128; }
    // ARGB32 result: alpha 255 with the unblended colour, or 0 with black.
    static QImage solidify(const QImage &drawing);
};
