/*
 * Encodes a palette image as a complete PNG, byte by byte, with zlib supplying the compression and
 * the checksums. The pixels are first packed two to a byte; imageData then puts a filter byte
 * before each row, once with no filtering and once with a filter picked for each row. Both results
 * are compressed to compare their sizes, and the smaller goes into the file. The chunks are
 * appended last, in the order PNG requires. An image of the wrong kind or a zlib failure throws
 * SourceError.
 */
#include "DensePng.h"

#include "SheetSource.h"

#include <cstdlib>
#include <zlib.h>

namespace {

// Most significant byte first, as PNG stores its integers.
void u32(QByteArray &out, quint32 v)
{
    out += char(v >> 24);
    out += char((v >> 16) & 0xff);
    out += char((v >> 8) & 0xff);
    out += char(v & 0xff);
}

void chunk(QByteArray &out, const char *type, const QByteArray &data)
{
    // The length counts the data alone, while the checksum covers the type and the data; that is
    // why the two are joined first. The type must have four characters.
    u32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    u32(out,
        quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

QByteArray deflate(const QByteArray &raw, int level)
{
    // compressBound gives the worst case, so the buffer cannot prove too small. compress2 then
    // replaces size with the length really used, and the tail is cut off.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()),
                  level) != Z_OK)
        throw SourceError(QStringLiteral("zlib cannot pack a dense picture"));
    out.truncate(qsizetype(size));
    return out;
}

// Filter type `filter` of one packed row, given the row above (PNG's Sub, Up, Average, Paeth
// work on whole bytes, here one byte a pixel pair).
QByteArray filtered(int filter, const QByteArray &row, const QByteArray &above)
{
    QByteArray out(row.size(), Qt::Uninitialized);
    const auto *r = reinterpret_cast<const uchar *>(row.constData());
    const auto *up = reinterpret_cast<const uchar *>(above.constData());
    auto *o = reinterpret_cast<uchar *>(out.data());
    for (qsizetype i = 0; i < row.size(); ++i) {
        // Neighbours beyond the left edge count as 0, as PNG's decoders assume. The row above must
        // be at least as long as this one.
        const int a = i > 0 ? r[i - 1] : 0;
        const int b = up[i];
        const int c = i > 0 ? up[i - 1] : 0;
        int predictor = 0;
        switch (filter) {
        case 1:
            predictor = a;
            break;
        case 2:
            predictor = b;
            break;
        case 3:
            predictor = (a + b) / 2;
            break;
        case 4: {
            // Paeth takes whichever neighbour is nearest to a + b - c. With a = 10, b = 20, c =
            // 12, p is 18 and the distances are 8, 2 and 6, so b is the predictor. Ties must go to
            // a, then b, then c, or a decoder would rebuild other bytes.
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            break;
        }
        default:
            break;
        }
        // The difference wraps modulo 256, 3 - 5 becoming 254, and the decoder's addition wraps it
        // back.
        o[i] = uchar(r[i] - predictor);
    }
    return out;
}

// The image data with one filter for every row, or (filter < 0) each row's filter chosen by
// the smallest sum of its bytes taken as signed, the usual heuristic.
QByteArray imageData(const QList<QByteArray> &rows, int filter)
{
    QByteArray raw;
    QByteArray above(rows.isEmpty() ? 0 : rows[0].size(), '\0');
    for (const QByteArray &row : rows) {
        int best = filter < 0 ? 0 : filter;
        QByteArray bestBytes = filtered(best, row, above);
        if (filter < 0) {
            // Small differences of either sign cost little: 254 is read as -2 and adds 2, not 254.
            auto cost = [](const QByteArray &bytes) {
                long sum = 0;
                for (const char c : bytes)
                    sum += std::abs(int(static_cast<signed char>(c)));
                return sum;
            };
            long bestCost = cost(bestBytes);
            for (int f = 1; f <= 4; ++f) {
                const QByteArray bytes = filtered(f, row, above);
                const long c = cost(bytes);
                // Strictly smaller, so a tie keeps the lower filter number.
                if (c < bestCost) {
                    best = f;
                    bestCost = c;
                    bestBytes = bytes;
                }
            }
        }
        raw += char(best);
        raw += bestBytes;
        // The unfiltered row is kept, because a decoder predicts from rows it has already
        // restored.
        above = row;
    }
    return raw;
}

} // namespace

QByteArray DensePng::encode(const QImage &image, int pixelsPerMetre)
{
    // Four bits a pixel can name 16 colours at most, and a PNG palette needs at least one.
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 16 ||
        image.colorCount() < 1)
        throw SourceError(QStringLiteral("a dense picture is not an image of 16 colours"));
    const int w = image.width(), h = image.height();
    QList<QByteArray> rows;
    for (int y = 0; y < h; ++y) {
        const uchar *line = image.constScanLine(y);
        // The even pixel takes the high half of the byte: indices 10 and 3 give 0xA3. A width of 5
        // needs 3 bytes, and the last low half stays 0.
        QByteArray row((w + 1) / 2, '\0');
        for (int x = 0; x < w; ++x)
            row[x / 2] = char(uchar(row[x / 2]) | (line[x] & 0x0f) << (x % 2 ? 0 : 4));
        rows.append(row);
    }
    // Palette images usually pack best unfiltered; keep whichever comes out smaller. Level 6
    // tells which at a tenth of level 9's time, and level 9 packs the one kept.
    const QByteArray plain = imageData(rows, 0), adaptive = imageData(rows, -1);
    const bool adaptiveWins = deflate(adaptive, 6).size() < deflate(plain, 6).size();
    const QByteArray idat = deflate(adaptiveWins ? adaptive : plain, Z_BEST_COMPRESSION);

    QByteArray header;
    u32(header, quint32(w));
    u32(header, quint32(h));
    header += char(4); // bits a pixel
    header += char(3); // palette
    header += QByteArray(3, '\0'); // deflate, adaptive filters, no interlace
    QByteArray palette;
    for (const QRgb c : image.colorTable()) {
        palette += char(qRed(c));
        palette += char(qGreen(c));
        palette += char(qBlue(c));
    }
    QByteArray density;
    u32(density, quint32(pixelsPerMetre));
    u32(density, quint32(pixelsPerMetre));
    density += char(1); // metres

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    // IHDR must come first and IEND last, with the palette and the density before the image data.
    chunk(out, "IHDR", header);
    chunk(out, "PLTE", palette);
    chunk(out, "pHYs", density);
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", QByteArray());
    return out;
}
