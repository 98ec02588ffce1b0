#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// Turns the hard-edged background drawing into the 8-bit picture the window is cut from:
// the key at index 245, the panels' white at index 244, the drawn colours in the other 254
// entries found by median cut.
class IndexedBackground
{
public:
    static constexpr int KeyIndex = 245;
    static constexpr int WhiteIndex = 244;
    static const QRgb KeyColour;
    static const QRgb WhiteColour;

    // `solid`: ARGB32, alpha 0 where the key goes, 255 elsewhere. The white index is given
    // to the pixels of `whiteAreas` only, so it marks the panels and nothing else.
    static QImage make(const QImage &solid, const QList<QRect> &whiteAreas);
};
