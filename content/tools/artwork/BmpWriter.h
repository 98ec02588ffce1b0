#pragma once

#include <QByteArray>
#include <QImage>

// Writes Windows BMP files byte by byte, so every header field is the one we choose:
// BITMAPFILEHEADER, a 40-byte BITMAPINFOHEADER, rows bottom-up, resolution fields 0.
class BmpWriter
{
public:
    // 8 bits a pixel with the image's full 256-entry colour table (all used, all important).
    static QByteArray indexed8(const QImage &image);
    // 32 bits a pixel, BI_RGB: blue, green, red and a zero byte.
    static QByteArray rgb32(const QImage &image);
    // 1 bit a pixel: `transparent(x, y)` true gives bit 1 (white), as image-list masks are.
    template<typename Pred>
    static QByteArray mask(int width, int height, Pred transparent)
    {
        const int stride = ((width + 31) / 32) * 4;
        QByteArray bits(stride * height, '\0');
        for (int y = 0; y < height; ++y) {
            char *row = bits.data() + (height - 1 - y) * stride;
            for (int x = 0; x < width; ++x) {
                if (transparent(x, y))
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        return assemble(width, height, 1, {0xff000000u, 0xffffffffu}, bits);
    }

    // The file: headers, colour table and the rows already laid out bottom-up.
    static QByteArray assemble(int width, int height, int bitCount, const QList<QRgb> &colours,
                               const QByteArray &rows);
    // A BITMAPINFOHEADER on its own (icons use it with twice the height).
    static QByteArray infoHeader(int width, int height, int bitCount, int coloursUsed,
                                 int imageSize);
};
