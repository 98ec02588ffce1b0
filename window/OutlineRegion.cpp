#include "OutlineRegion.h"

#include "platform/core/Exception.h"

#include <QBitmap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The runs of one row type: palette indices, or colours as QImage::pixel gives them.
template<typename Pixel>
void forEachRunOf(const QImage &picture, const std::function<void(int a, int b, int y)> &run)
{
    const Pixel key = reinterpret_cast<const Pixel *>(picture.constScanLine(0))[0];
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const Pixel *>(picture.constScanLine(y));
        int x = 0;
        while (x < width) {
            if (line[x] != key) {
                ++x;
                continue;
            }
            const int a = x;
            while (x < width && line[x] == key)
                ++x;
            run(a, x, y);
        }
    }
}

} // namespace

void ForEachKeyRun(const QImage &picture, const std::function<void(int a, int b, int y)> &run)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        throw Exception(QStringLiteral("Scan line index out of range"));
    // Rows read in place, not a pixel() call for each pixel: the window's outline is made on
    // its way to the screen.
    if (picture.format() == QImage::Format_Indexed8)
        forEachRunOf<uchar>(picture, run);
    else if (picture.format() == QImage::Format_ARGB32)
        forEachRunOf<QRgb>(picture, run);
    else
        forEachRunOf<QRgb>(picture.convertToFormat(QImage::Format_ARGB32), run);
}

QImage OutlineMask(const QImage &picture)
{
    QImage mask(picture.size(), QImage::Format_MonoLSB);
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Bit set (colour 1, black) marks a pixel of the region, as QRegion(QBitmap) reads it.
    mask.fill(1);
    ForEachKeyRun(picture, [&mask](int a, int b, int y) {
        uchar *line = mask.scanLine(y);
        for (int x = a; x < b; ++x)
            line[x >> 3] &= uchar(~(1u << (x & 7)));
    });
    return mask;
}

QImage ScaledOutlineMask(const QImage &picture, qreal scale)
{
    const QImage mask = OutlineMask(picture);
    if (scale == 1.0)
        return mask;
    const int width = int(std::lround(picture.width() * scale));
    const int height = int(std::lround(picture.height() * scale));
    QImage scaled(width, height, QImage::Format_MonoLSB);
    scaled.setColorTable(mask.colorTable());
    scaled.fill(0);
    // Each pixel takes the 1x pixel whose area holds its centre.
    auto source = [scale](int i, int last) {
        return std::min(last, int((i + 0.5) / scale));
    };
    std::vector<int> columns(size_t(std::max(0, width)));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = source(x, picture.width() - 1);
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int row = source(y, picture.height() - 1);
        uchar *to = scaled.scanLine(y);
        // Rows from the same 1x row are the same.
        if (row == previous) {
            std::memcpy(to, scaled.constScanLine(y - 1), size_t(scaled.bytesPerLine()));
            continue;
        }
        previous = row;
        const uchar *from = mask.constScanLine(row);
        for (int x = 0; x < width; ++x) {
            const int c = columns[size_t(x)];
            if (from[c >> 3] & (1u << (c & 7)))
                to[x >> 3] |= uchar(1u << (x & 7));
        }
    }
    return scaled;
}

QRegion OutlineRegion(const QImage &picture, qreal scale)
{
    return QRegion(QBitmap::fromImage(ScaledOutlineMask(picture, scale)));
}
