#pragma once

// A list of equal-sized images cut from one strip, with a mask that marks the transparent
// pixels (white, the set bit of the strips' mask bitmaps, is transparent). Images are laid out
// left to right and top to bottom in cells of the image size.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

class ImageList
{
public:
    // `background` is the colour a copied image shows in its transparent pixels; an invalid
    // colour means none, and such pixels stay transparent.
    ImageList(QSize imageSize, QColor background = QColor());

    // Takes the strip, its mask (same size, one bit a pixel) and how many images it holds.
    void SetStrip(const QImage &colour, const QImage &mask, int count);

    int Count() const { return m_count; }
    QSize ImageSize() const { return m_imageSize; }
    QColor BkColor() const { return m_background; }

    // Image `index` in a bitmap of the image size, its transparent pixels in the background
    // colour (or transparent without one). A null image when the list holds no such image.
    QImage GetBitmap(int index) const;

    // Image `index` with its mask as alpha, for icons drawn over any background. Like
    // GetBitmap, it needs a GUI application.
    QPixmap Icon(int index) const;

private:
    QRect cell(int index) const;

    QSize m_imageSize;
    QColor m_background;
    QImage m_colour;
    QImage m_mask;
    int m_count = 0;
};
