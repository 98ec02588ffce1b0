/*
 * Writes a QImage as a Windows bitmap in memory, with 24 bits a pixel or with a palette of up to
 * 256 colours. Both forms first convert the image to 32-bit pixels, then write the shared header
 * and the rows from the bottom up; bmpFile24 puts a file header before the 24-bit form. Equal
 * pixels give equal bytes on every run.
 */
#include "Bitmaps.h"

#include "RtfBytes.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace AboutWriter {

using RtfBytes::appendU16;
using RtfBytes::appendU32;

namespace {

constexpr uint32_t PixelsPerMetre = 3780;

// Rounds the bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16
// bytes, one of them padding.
int rowBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void appendInfoHeader(QByteArray &out, const QImage &image, int bitsPerPixel, uint32_t colours)
{
    appendU32(out, 40);
    appendU32(out, uint32_t(image.width()));
    appendU32(out, uint32_t(image.height())); // positive: bottom-up rows
    appendU16(out, 1);
    appendU16(out, uint16_t(bitsPerPixel));
    appendU32(out, 0); // BI_RGB
    appendU32(out, uint32_t(rowBytes(image.width(), bitsPerPixel) * image.height()));
    appendU32(out, PixelsPerMetre);
    appendU32(out, PixelsPerMetre);
    appendU32(out, colours);
    appendU32(out, 0);
}

// The squared distance is enough for comparing, so no root is taken.
int distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

} // namespace

QByteArray Bitmaps::dib24(const QImage &source)
{
    // The conversion gives every pixel the 32-bit layout that the cast to QRgb below relies on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    appendInfoHeader(out, image, 24, 0);
    const int padding = rowBytes(image.width(), 24) - image.width() * 3;
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        out.append(padding, '\0');
    }
    return out;
}

QByteArray Bitmaps::dib8(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);

    // Colours by frequency, ties by value, so the table is the same on every run.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<int, QRgb>> byFrequency;
    // Counts are negated so that an ascending sort puts the most frequent colour first: 5 black
    // and 3 white pixels sort as -5, -3.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byFrequency.emplace_back(-it.value(), it.key());
    std::sort(byFrequency.begin(), byFrequency.end());
    if (byFrequency.size() > 256)
        byFrequency.resize(256);
    std::vector<QRgb> palette;
    for (const auto &entry : byFrequency)
        palette.push_back(entry.second);

    QHash<QRgb, int> index;
    // Remembers each colour's answer, so the palette is searched once per distinct colour. A
    // palette colour finds itself at distance 0; on a tie the lower index, the more frequent
    // colour, stays.
    auto indexOf = [&](QRgb colour) {
        auto found = index.constFind(colour);
        if (found != index.cend())
            return found.value();
        int best = 0;
        for (int i = 1; i < int(palette.size()); ++i) {
            if (distance(palette[i], colour) < distance(palette[best], colour))
                best = i;
        }
        index.insert(colour, best);
        return best;
    };

    QByteArray out;
    appendInfoHeader(out, image, 8, uint32_t(palette.size()));
    // A palette entry is blue, green, red and a zero byte, in the order the indices count.
    for (QRgb colour : palette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append('\0');
    }
    const int padding = rowBytes(image.width(), 8) - image.width();
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The top byte is set exactly as in the counting pass, or the colours would not match the
        // palette's.
        for (int x = 0; x < image.width(); ++x)
            out.append(char(indexOf(line[x] | 0xff000000u)));
        out.append(padding, '\0');
    }
    return out;
}

QByteArray Bitmaps::bmpFile24(const QImage &image)
{
    const QByteArray dib = dib24(image);
    QByteArray out("BM");
    // The size covers the whole file, including these 14 bytes.
    appendU32(out, uint32_t(14 + dib.size()));
    appendU32(out, 0);
    appendU32(out, 14 + 40); // pixels follow the header: no colour table
    out.append(dib);
    return out;
}

} // namespace AboutWriter
