#pragma once

#include "platform/richedit/ReaderLimits.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <span>

// The picture formats an RTF \pict group can name.
enum class PictureKind {
    Unknown,
    WindowsMetafile,
    Dib,
    Png,
    Jpeg,
    Emf,
    MacPict,
    OS2Metafile,
    DeviceBitmap
};

QString pictureKindName(PictureKind kind);

struct DecodedPicture
{
    QImage image; // at the requested size
    QSize sourceSize; // the picture's own pixels
};

// Decodes picture data of any supported kind. Throws PictureError when it cannot.
class PictureDecoder
{
public:
    // Scales to `size` pixels smoothly; an empty size keeps the picture's own size.
    static DecodedPicture decode(PictureKind kind, std::span<const uint8_t> data, QSize size,
                                 const ReaderLimits &limits = {});
};
