/*
 * Builds an icon file in two passes: each entry is first turned into its complete image block,
 * then the directory is written with the blocks' sizes and offsets, and the blocks follow. The
 * directory and the blocks must keep the same order, because the offsets are running sums of the
 * block sizes.
 */
#include "IcoWriter.h"

#include "BmpWriter.h"
#include "LittleEndian.h"

namespace {

// The image as it stands in the file: the BITMAPINFOHEADER of the doubled height, the
// palette, the colour rows and the mask rows, all bottom-up.
QByteArray iconImage(const IcoWriter::Entry &entry)
{
    const int w = entry.indexed.width();
    const int h = entry.indexed.height();
    // Colour rows take a byte a pixel and mask rows a bit, each padded to four bytes: a width of
    // 48 gives strides of 48 and 8.
    const int colourStride = (w + 3) & ~3;
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray colourRows(colourStride * h, '\0');
    QByteArray maskRows(maskStride * h, '\0');
    for (int y = 0; y < h; ++y) {
        const int row = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            colourRows[row * colourStride + x] = static_cast<char>(entry.indexed.pixelIndex(x, y));
            if (qRed(entry.mask.pixel(x, y)) != 0) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second
                // byte.
                char &b = maskRows[row * maskStride + x / 8];
                b = static_cast<char>(b | (0x80 >> (x % 8)));
            }
        }
    }
    // The height is doubled because colour and mask rows are counted together; the image size is
    // the true sum, 256 + 64 = 320 bytes for a 16 by 16 icon.
    QByteArray out = BmpWriter::infoHeader(w, 2 * h, 8, 256,
                                           static_cast<int>(colourRows.size() + maskRows.size()));
    QList<QRgb> colours = entry.indexed.colorTable();
    // The header above promises 256 entries, so a shorter table must be filled up or the pixel
    // rows would start too early.
    colours.resize(256, qRgb(0, 0, 0));
    for (QRgb c : colours) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    out.append(colourRows);
    out.append(maskRows);
    return out;
}

} // namespace

QByteArray IcoWriter::write(const QList<Entry> &entries)
{
    QList<QByteArray> images;
    for (const Entry &e : entries)
        images.append(iconImage(e));

    QByteArray out;
    LittleEndian::u16(out, 0); // reserved
    LittleEndian::u16(out, 1); // icon
    LittleEndian::u16(out, static_cast<quint16>(entries.size()));
    // The first block follows the 6-byte header and 16 bytes for each entry: at 38 with two
    // entries.
    quint32 offset = 6 + 16 * static_cast<quint32>(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int size = entries[i].indexed.width();
        // The field is one byte, so 256 is written as 0. The width also stands for the height,
        // which is why entries must be square.
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0'); // 256 colours are written as 0
        out.append('\0');
        LittleEndian::u16(out, 1); // planes
        LittleEndian::u16(out, 8); // bits a pixel
        LittleEndian::u32(out, static_cast<quint32>(images[i].size()));
        LittleEndian::u32(out, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray &image : images)
        out.append(image);
    return out;
}
