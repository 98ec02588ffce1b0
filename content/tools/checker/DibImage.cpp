/*
 * Decodes a bitmap's header, colour table and pixel rows into an RGB32 QImage, either from a bare
 * packed bitmap or from a BMP file. The file form checks its own 14-byte header and passes the
 * rest to the packed form, so both meet the same size checks. Failures travel inside as
 * BinaryFormatError and leave as an error text with an empty result.
 */
#include "DibImage.h"

#include "CheckBytes.h"

#include <cstdlib>

namespace ContentCheck {

namespace {

// Bounding both sides also bounds the buffer: at 24 bits the largest picture needs 24576 × 8192
// bytes.
constexpr qint32 MaxSide = 8192;

} // namespace

DibImage DibImage::read(const QByteArray &data, QString *error)
{
    DibImage dib;
    CheckBytes in(data);
    try {
        const char *const header = "information header";
        dib.headerSize = in.u32(header);
        if (dib.headerSize != 40)
            throw BinaryFormatError(
                QStringLiteral("information header of %1 bytes, not 40").arg(dib.headerSize));
        dib.width = in.i32(header);
        dib.height = in.i32(header);
        dib.planes = in.u16(header);
        dib.bitCount = in.u16(header);
        dib.compression = in.u32(header);
        dib.imageSize = in.u32(header);
        dib.xPixelsPerMetre = in.i32(header);
        dib.yPixelsPerMetre = in.i32(header);
        dib.coloursUsed = in.u32(header);
        in.u32(header); // important colours
        if (dib.width <= 0 || dib.width > MaxSide || dib.height == 0 || dib.height > MaxSide ||
            dib.height < -MaxSide)
            throw BinaryFormatError(
                QStringLiteral("size %1 × %2 out of range").arg(dib.width).arg(dib.height));
        // Up to 8 bits a colour count of zero means a full table, so 8 bits give 1 << 8 = 256
        // entries; above 8 bits zero means no table.
        if (dib.bitCount <= 8)
            dib.colourTableEntries = dib.coloursUsed ? int(dib.coloursUsed) : 1 << dib.bitCount;
        else
            dib.colourTableEntries = int(dib.coloursUsed);
        if (dib.colourTableEntries > 256)
            throw BinaryFormatError(
                QStringLiteral("%1 colour table entries").arg(dib.colourTableEntries));
        QList<QRgb> table;
        for (int i = 0; i < dib.colourTableEntries; ++i) {
            const char *const entry = "colour table";
            const quint8 b = in.u8(entry), g = in.u8(entry), r = in.u8(entry);
            in.u8(entry);
            table.append(qRgb(r, g, b));
        }
        dib.pixelBytes = in.remaining();

        // The header fields stay filled and the image stays null, with `error` untouched, so this
        // case differs from a failure.
        if (dib.compression != 0 || (dib.bitCount != 24 && dib.bitCount != 8))
            return dib; // header facts only
        const int rows = std::abs(dib.height);
        // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
        // = 4 words, so 16 bytes for 15 bytes of colour.
        const qsizetype stride = (qsizetype(dib.width) * dib.bitCount + 31) / 32 * 4;
        if (stride * rows > dib.pixelBytes)
            throw BinaryFormatError(QStringLiteral("%1 bytes of pixels, %2 needed")
                                        .arg(dib.pixelBytes)
                                        .arg(stride * rows));
        QImage image(dib.width, rows, QImage::Format_RGB32);
        for (int row = 0; row < rows; ++row) {
            // A positive height stores the bottom row first: with 3 rows, stored row 0 lands on y
            // = 2.
            const int y = dib.height > 0 ? rows - 1 - row : row;
            const qsizetype start = in.position() + stride * row;
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < dib.width; ++x) {
                if (dib.bitCount == 24) {
                    const auto *p =
                        reinterpret_cast<const uchar *>(data.constData() + start + x * 3);
                    line[x] = qRgb(p[2], p[1], p[0]);
                } else {
                    // Without the cast, indices from 128 up would turn negative where char is
                    // signed.
                    const int index = uchar(data[start + x]);
                    if (index >= table.size())
                        throw BinaryFormatError(
                            QStringLiteral("colour index %1 past the table").arg(index));
                    line[x] = table[index];
                }
            }
        }
        dib.image = image;
    } catch (const BinaryFormatError &e) {
        if (error)
            *error = e.message();
        return DibImage();
    }
    return dib;
}

DibImage DibImage::readFile(const QByteArray &file, QString *error)
{
    CheckBytes in(file);
    try {
        const char *const header = "file header";
        if (in.bytes(2, header) != QByteArrayView("BM"))
            throw BinaryFormatError(QStringLiteral("no BM signature"));
        const quint32 size = in.u32(header);
        if (size != quint32(file.size()))
            throw BinaryFormatError(QStringLiteral("file header gives %1 bytes, the file has %2")
                                        .arg(size)
                                        .arg(file.size()));
        in.u32(header);
        const quint32 offset = in.u32(header);
        DibImage dib = read(file.mid(14), error);
        // For 256 colours the pixels must start at 14 + 40 + 1024 = 1078. A null image skips this
        // test, which keeps the error that read() may have set.
        if (!dib.image.isNull() && offset != 14 + 40 + 4 * quint32(dib.colourTableEntries))
            throw BinaryFormatError(
                QStringLiteral("pixels at offset %1, not after the header").arg(offset));
        return dib;
    } catch (const BinaryFormatError &e) {
        if (error)
            *error = e.message();
        return DibImage();
    }
}

} // namespace ContentCheck
