#include "OutlineRegion.h"

#include "platform/core/Exception.h"

namespace {

// The raw value of a pixel: the palette index of a palette picture, else its colour.
uint pixelValue(const QImage &picture, int x, int y)
{
    return picture.format() == QImage::Format_Indexed8 ? picture.constScanLine(y)[x]
                                                       : picture.pixel(x, y);
}

} // namespace

void ForEachKeyRun(const QImage &picture, const std::function<void(int a, int b, int y)> &run)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        throw Exception(QStringLiteral("Scan line index out of range"));
    const uint key = pixelValue(picture, 0, 0);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        int x = 0;
        while (x < width) {
            if (pixelValue(picture, x, y) != key) {
                ++x;
                continue;
            }
            const int a = x;
            while (x < width && pixelValue(picture, x, y) == key)
                ++x;
            run(a, x, y);
        }
    }
}

QRegion OutlineRegion(const QImage &picture)
{
    QRegion region(0, 0, picture.width(), picture.height());
    ForEachKeyRun(picture, [&region](int a, int b, int y) {
        region = region.xored(QRegion(a, y, b - a, 1));
    });
    return region;
}
