#pragma once

#include "platform/richedit/ReaderLimits.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

// A Windows metafile: the standard header (a placeable header before it is tolerated),
// then records stepped through by their own sizes. The window origin and extent and the
// bitmap records (StretchDIB, DIBStretchBlt, DIBBitBlt) are kept; every other record is
// skipped. Throws PictureError on a header or record it cannot read.
class MetafileDecoder
{
public:
    struct Bitmap
    {
        QImage image;
        QRect source; // in the bitmap's pixels
        QRect target; // in logical units
        QRect window; // the window origin and extent in force when it was drawn
    };

    explicit MetafileDecoder(std::span<const uint8_t> data, const ReaderLimits &limits = {});

    const QList<Bitmap> &bitmaps() const { return m_bitmaps; }
    // The size of the first bitmap: the picture's own resolution.
    QSize sourceSize() const;

    // Replays the drawing into an image of `size` pixels, each bitmap scaled smoothly to
    // the place the window mapping gives it.
    QImage render(QSize size) const;

private:
    void readBitmap(uint16_t function, std::span<const uint8_t> parameters, const QRect &window);

    ReaderLimits m_limits;
    QList<Bitmap> m_bitmaps;
};
