#pragma once

#include <QImage>
#include <QPainter>

// Draws the twelve 22 x 22 round buttons, four to a row: Close, Help, Print and Search, each
// as normal, hover and pressed. The disc is shaded pixel by pixel so the hover image can be
// exactly the normal one with the disc's greys raised; the glyph lies over both unchanged.
class ButtonStripPainter
{
public:
    static constexpr int Cell = 22;
    static constexpr int Columns = 4;
    static constexpr int Count = 12;
    static const QRgb Fuchsia;

    // The disc: the 392 pixels whose centres lie within sqrt(122.5) of the cell's centre.
    static bool inDisc(int x, int y);
    // The whole strip, 88 x 88, fuchsia outside the discs and in the empty last row.
    QImage paint() const;
    // The twelve images at `density` device pixels a form pixel, each in a cell of
    // round(22 x density) pixels, four to a row: the disc drawn afresh with an antialiased rim
    // on a transparent ground (no key colour), the glyph drawn at that density.
    QImage paint(qreal density) const;
    // Image `index` of that strip alone.
    QImage paint(int index, qreal density) const;
    static int cellAt(qreal density);
    // Pixels at least half covered by the glyph, which the hover image leaves as they are.
    int solidGlyphPixels(int button) const;

private:
    QImage glyph(int button, qreal density = 1.0) const;
    QImage button(int button, bool hover) const;
    QImage denseButton(int button, bool hover, qreal density) const;
    static QRgb disc(int x, int y, bool hover);
    static QRgb discAt(double dx, double dy, bool hover);
};
