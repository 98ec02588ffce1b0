#pragma once

// A device-independent bitmap as the pictures carry it (information header, colour table,
// pixels), read with every length checked. Only the uncompressed 8- and 24-bit forms are
// turned into pixels; the header is reported for any.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ContentCheck {

struct DibImage
{
    quint32 headerSize = 0;
    qint32 width = 0, height = 0; // height > 0: bottom-up rows
    quint16 planes = 0, bitCount = 0;
    quint32 compression = 0, imageSize = 0, coloursUsed = 0;
    qint32 xPixelsPerMetre = 0, yPixelsPerMetre = 0;
    int colourTableEntries = 0;
    qsizetype pixelBytes = 0; // the bytes after the colour table
    QImage image; // RGB32; null when the bitmap could not be decoded

    // Reads `data` as a packed bitmap. On failure `error` says why and the result is empty.
    static DibImage read(const QByteArray &data, QString *error);
    // Reads a BMP file: the 14-byte file header, then a packed bitmap.
    static DibImage readFile(const QByteArray &file, QString *error);
};

} // namespace ContentCheck
