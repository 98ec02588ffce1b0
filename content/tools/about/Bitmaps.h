#pragma once

// Device-independent bitmaps of a QImage, as Windows stores them: a 40-byte information header,
// bottom-up rows padded to four bytes, 3780 pixels a metre (96 dots an inch).

#include <QByteArray>
#include <QImage>

namespace AboutWriter {

class Bitmaps
{
public:
    // 24 bits a pixel, no colour table.
    static QByteArray dib24(const QImage &image);
    // 8 bits a pixel with a colour table of the image's colours (the most frequent 256 if it has
    // more; the rest take the nearest of those).
    static QByteArray dib8(const QImage &image);
    // A BMP file: the 14-byte file header, then dib24.
    static QByteArray bmpFile24(const QImage &image);
};

} // namespace AboutWriter
