#pragma once

#include "platform/richedit/ReaderLimits.h"

#include <QImage>

#include <cstdint>
#include <span>

// Decodes a device-independent bitmap: a BITMAPINFOHEADER (or its older and newer
// variants), the colour table and the pixel rows, as \dibitmap and metafile bitmap
// records carry them. An optional "BM" file header is stepped over.
// Throws PictureError on anything it cannot read.
class DibDecoder
{
public:
    // `consumed` (if given) receives the number of bytes the bitmap took.
    static QImage decode(std::span<const uint8_t> data, size_t *consumed = nullptr,
                         const ReaderLimits &limits = {});
};
