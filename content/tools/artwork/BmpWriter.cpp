/*
 * Turns images into BMP files in two stages: the format-specific methods lay the pixel rows out
 * bottom-up, and assemble() puts the headers and colour table in front of them. assemble() trusts
 * its caller for the row padding and order, and derives the sizes and the pixel offset from what
 * it is given.
 */
#include "BmpWriter.h"

#include "LittleEndian.h"

QByteArray BmpWriter::indexed8(const QImage &image)
{
    // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8, with three
    // zero bytes at the end.
    const int stride = (image.width() + 3) & ~3;
    QByteArray rows(stride * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        // One byte is read for each pixel, so the image must already be in an 8-bit indexed
        // format.
        const uchar *src = image.constScanLine(y);
        // Image row 0 lands in the last stored row.
        char *dst = rows.data() + (image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x)
            dst[x] = static_cast<char>(src[x]);
    }
    QList<QRgb> colours = image.colorTable();
    // A shorter table is filled up with black, so the header always declares 256 colours.
    colours.resize(256, qRgb(0, 0, 0));
    return assemble(image.width(), image.height(), 8, colours, rows);
}

QByteArray BmpWriter::rgb32(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    QByteArray rows;
    rows.reserve(w * h * 4);
    // Four bytes a pixel make each row a multiple of four already, so no padding is added.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            rows.append(static_cast<char>(qBlue(c)));
            rows.append(static_cast<char>(qGreen(c)));
            rows.append(static_cast<char>(qRed(c)));
            rows.append('\0');
        }
    }
    return assemble(w, h, 32, {}, rows);
}

// The height is written as given; a positive one means bottom-up rows, which is how the callers
// lay them out.
QByteArray BmpWriter::infoHeader(int width, int height, int bitCount, int coloursUsed,
                                 int imageSize)
{
    QByteArray out;
    LittleEndian::u32(out, 40);
    LittleEndian::u32(out, static_cast<quint32>(width));
    LittleEndian::u32(out, static_cast<quint32>(height));
    LittleEndian::u16(out, 1); // planes
    LittleEndian::u16(out, static_cast<quint16>(bitCount));
    LittleEndian::u32(out, 0); // BI_RGB
    LittleEndian::u32(out, static_cast<quint32>(imageSize));
    LittleEndian::u32(out, 0); // horizontal resolution
    LittleEndian::u32(out, 0); // vertical resolution
    LittleEndian::u32(out, static_cast<quint32>(coloursUsed));
    LittleEndian::u32(out, static_cast<quint32>(coloursUsed)); // all important
    return out;
}

QByteArray BmpWriter::assemble(int width, int height, int bitCount, const QList<QRgb> &colours,
                               const QByteArray &rows)
{
    // Pixels start after both headers and the table: 14 + 40 + 4 * 256 = 1078 for indexed8(), and
    // 54 for rgb32(), which passes no colours.
    const int offset = 14 + 40 + 4 * static_cast<int>(colours.size());
    QByteArray out;
    out.append("BM");
    LittleEndian::u32(out, static_cast<quint32>(offset + rows.size()));
    LittleEndian::u32(out, 0); // two reserved words
    LittleEndian::u32(out, static_cast<quint32>(offset));
    out.append(infoHeader(width, height, bitCount, static_cast<int>(colours.size()),
                          static_cast<int>(rows.size())));
    for (QRgb c : colours) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    out.append(rows);
    return out;
}
