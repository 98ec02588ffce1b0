/*
 * Turns a device-independent bitmap into a 32-bit RGB image. The header gives size, depth,
 * compression and channel masks, and these are checked before the image is allocated. A colour
 * table is read for depths up to 8 bits; then the pixels are either expanded from run-length data
 * into palette indexes or converted row by row. The reader moves strictly forward, so header,
 * masks, colour table and pixels must be read in that order.
 */
#include "platform/richedit/DibDecoder.h"

#include "platform/richedit/PictureError.h"

#include <QList>
#include <QtEndian>

#include <bit>

namespace {

constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiRle4 = 2;
constexpr uint32_t BiBitfields = 3;

// Expands run-length data into palette indexes, bottom row first; runs that leave the
// bitmap are cut at its edge, and data that ends early leaves the rest at index 0.
QByteArray expandRunLength(std::span<const uint8_t> data, int width, int height, bool fourBits)
{
    QByteArray indexes(qsizetype(width) * height, '\0');
    auto put = [&](int x, int y, uint8_t value) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            indexes[qsizetype(y) * width + x] = char(value);
    };
    size_t i = 0;
    int x = 0;
    int y = 0;
    // Codes come in pairs of bytes, so a lone last byte is ignored.
    while (i + 1 < data.size() && y < height) {
        const uint8_t count = data[i];
        const uint8_t value = data[i + 1];
        i += 2;
        if (count > 0) {
            // At four bits the two halves of the value alternate, high half first: count 5 with
            // value 12h gives indexes 1, 2, 1, 2, 1.
            for (int k = 0; k < count; ++k, ++x)
                put(x, y, fourBits ? uint8_t(k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        } else if (value == 0) {
            // A zero count is an escape: value 0 ends the row, 1 ends the bitmap, 2 moves right
            // and up by the next two bytes, and 3 or more copies that many literal pixels.
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 1 >= data.size())
                break;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            // Five literal pixels at four bits fill 3 bytes, and i then moves by 4. The loop also
            // stops where the data ends, so a cut run keeps the pixels it has.
            const size_t bytes = fourBits ? (size_t(value) + 1) / 2 : value;
            for (int k = 0; k < value && i + (fourBits ? size_t(k / 2) : size_t(k)) < data.size();
                 ++k, ++x) {
                const uint8_t b = data[i + (fourBits ? size_t(k / 2) : size_t(k))];
                put(x, y, fourBits ? uint8_t(k % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            i += (bytes + 1) / 2 * 2; // absolute runs are padded to whole words
        }
    }
    return indexes;
}

// Scales a masked channel to 8 bits.
struct Channel
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(uint32_t m)
        : mask(m)
    {
        if (mask != 0) {
            // For mask 7C00h the shift is 10 and max is 31.
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    int value(uint32_t pixel) const
    {
        // An empty mask has no bits to scale; returning 0 also avoids dividing by zero.
        if (max == 0)
            return 0;
        // With max 31, a channel value of 16 gives 16 * 255 / 31 = 131, and 31 gives 255.
        return int(((pixel & mask) >> shift) * 255 / max);
    }
};

} // namespace

// Throws PictureError for a header it cannot use. `consumed` may be null and is written only on
// success; run-length data counts as consumed to its end.
QImage DibDecoder::decode(std::span<const uint8_t> data, size_t *consumed,
                          const ReaderLimits &limits)
{
    // A bitmap file puts 14 bytes before the header; they are dropped so that both forms start at
    // the header size.
    if (data.size() >= 14 && data[0] == 'B' && data[1] == 'M')
        data = data.subspan(14);

    PictureBytes r(data);
    const char *const header = "bitmap header";
    const uint32_t headerSize = r.u32(header);
    int64_t width = 0;
    int64_t height = 0;
    int bits = 0;
    uint32_t compression = BiRgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
    bool core = false;

    // The short header has unsigned 16-bit sides, so its rows are always bottom-up, and its colour
    // table entries take three bytes instead of four.
    if (headerSize == 12) {
        core = true;
        width = r.u16(header);
        height = r.u16(header);
        r.u16(header); // planes
        bits = r.u16(header);
    } else if (headerSize >= 40 && headerSize <= 1024) {
        width = r.i32(header);
        height = r.i32(header);
        r.u16(header); // planes
        bits = r.u16(header);
        compression = r.u32(header);
        r.u32(header); // image size, often 0
        r.u32(header);
        r.u32(header); // resolution
        colorsUsed = r.u32(header);
        r.u32(header); // important colours
        if (headerSize >= 52) {
            masks[0] = r.u32(header);
            masks[1] = r.u32(header);
            masks[2] = r.u32(header);
        }
        // Passes over the fields not used here: a 124-byte header has 72 bytes left after the
        // masks, a 40-byte one none.
        r.skip(headerSize - (headerSize >= 52 ? 52 : 40), header);
        // A 40-byte header has no room for masks, so they follow it, ahead of the pixels.
        if (headerSize == 40 && compression == BiBitfields) {
            masks[0] = r.u32(header);
            masks[1] = r.u32(header);
            masks[2] = r.u32(header);
        }
    } else {
        throw PictureError(QStringLiteral("bitmap header of unknown size %1").arg(headerSize));
    }

    // A negative height means the top row comes first. The 64-bit type lets even the lowest 32-bit
    // value be negated.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    // Checked before anything is allocated by size; the product is taken in 64 bits.
    if (width <= 0 || height <= 0 || width > limits.maxPictureSide ||
        height > limits.maxPictureSide || width * height > limits.maxPicturePixels)
        throw PictureError(
            QStringLiteral("bitmap size %1 x %2 out of range").arg(width).arg(height));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw PictureError(QStringLiteral("bitmap of %1 bits a pixel").arg(bits));
    const bool runLength =
        (compression == BiRle8 && bits == 8) || (compression == BiRle4 && bits == 4);
    if (compression != BiRgb && !runLength &&
        !(compression == BiBitfields && (bits == 16 || bits == 32)))
        throw PictureError(QStringLiteral("bitmap compression %1 not supported").arg(compression));

    QList<QRgb> palette;
    if (bits <= 8) {
        // Zero stands for a full table, for example 16 entries at 4 bits.
        const uint32_t count = colorsUsed != 0 ? colorsUsed : (1u << bits);
        if (count > 256)
            throw PictureError(QStringLiteral("bitmap colour table of %1 entries").arg(count));
        palette.reserve(qsizetype(1) << bits);
        const char *const table = "bitmap colour table";
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t blue = r.u8(table);
            const uint8_t green = r.u8(table);
            const uint8_t red = r.u8(table);
            if (!core)
                r.u8(table);
            palette.append(qRgb(red, green, blue));
        }
        // Pixels past a short colour table read as black rather than out of bounds.
        while (palette.size() < (qsizetype(1) << bits))
            palette.append(qRgb(0, 0, 0));
    } else if (compression == BiRgb) {
        r.skip(qsizetype(colorsUsed) * 4, "bitmap colour table"); // for palette devices
        // Without masks in the header, 16-bit pixels hold five bits a channel, with red highest.
        if (bits == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        throw PictureError(QStringLiteral("no memory for the bitmap"));
    if (runLength) {
        const QByteArray indexes = expandRunLength(r.rest(), int(width), int(height), bits == 4);
        for (int y = 0; y < int(height); ++y) {
            // The expanded indexes start with the bottom row, so image row 0 takes the last one.
            const char *src = indexes.constData() + qsizetype(width) * (height - 1 - y);
            auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < int(width); ++x)
                dst[x] = palette[static_cast<uint8_t>(src[x])];
        }
        if (consumed)
            *consumed = size_t(data.size());
        return image;
    }

    // Rows are padded to 4 bytes: 3 pixels of 24 bits need 9 bytes and take 12.
    const int64_t stride = ((width * bits + 31) / 32) * 4;
    // Asks for all the rows at once, since the loops below do not check the source length.
    const auto rows = r.span(stride * height, "bitmap pixels");

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const int w = int(width);
    for (int y = 0; y < int(height); ++y) {
        const uint8_t *src = rows.data() + stride * (topDown ? y : height - 1 - y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        switch (bits) {
        case 24:
            // Bytes are stored blue, green, red; the top byte is set to opaque.
            for (int x = 0; x < w; ++x, src += 3)
                dst[x] = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
            break;
        case 32:
            if (compression == BiRgb) {
                for (int x = 0; x < w; ++x, src += 4)
                    dst[x] =
                        0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
            } else {
                for (int x = 0; x < w; ++x, src += 4) {
                    const uint32_t p = qFromLittleEndian<quint32>(src);
                    dst[x] = qRgb(red.value(p), green.value(p), blue.value(p));
                }
            }
            break;
        case 16:
            for (int x = 0; x < w; ++x, src += 2) {
                const uint32_t p = qFromLittleEndian<quint16>(src);
                dst[x] = qRgb(red.value(p), green.value(p), blue.value(p));
            }
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[src[x]];
            break;
        case 4:
            // The left pixel is in the high half: byte 2Ah gives indexes 2 and 10.
            for (int x = 0; x < w; ++x)
                dst[x] = palette[(src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
            break;
        case 1:
            // The leftmost pixel is the highest bit, so 80h sets only the first of eight.
            for (int x = 0; x < w; ++x)
                dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
            break;
        }
    }
    if (consumed)
        *consumed = size_t(r.position());
    return image;
}
