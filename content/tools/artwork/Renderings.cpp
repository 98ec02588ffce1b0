/*
 * Composes pictures for looking at the artwork: enlarged pixels, the keyed background over a plain
 * desktop colour, buttons laid into that background, and icons on a light and a dark panel. The
 * button view builds on the desktop view and crops it.
 */
#include "Renderings.h"

#include <QPainter>

namespace {

const QRgb Desktop = qRgb(46, 104, 150);

} // namespace

QImage Renderings::enlarge(const QImage &image, int factor)
{
    // Fast transformation repeats pixels without blending, so hard edges stay visible.
    return image.convertToFormat(QImage::Format_ARGB32)
        .scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage Renderings::onDesktop(const QImage &indexed, int key)
{
    QImage out(indexed.size(), QImage::Format_RGB32);
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            // The index is compared, not the colour, so another entry of the same colour would
            // still be drawn.
            const int i = indexed.pixelIndex(x, y);
            out.setPixel(x, y, i == key ? Desktop : indexed.color(i));
        }
    }
    return out;
}

QImage Renderings::buttonsInSockets(const QImage &indexed, int key, const QImage &strip)
{
    QImage out = onDesktop(indexed, key).copy(QRect(150, 8, 328, 52));
    const QPoint origin(150, 8);
    const int lefts[] = {434, 402, 192, 162}; // Close, Help, Print, Search
    for (int b = 0; b < 4; ++b) {
        const int image = 3 * b;
        // The strip holds four 22-pixel cells a row, and each button uses every third image: b = 2
        // gives image 6, at (44, 22).
        const QPoint cell((image % 4) * 22, (image / 4) * 22);
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 22; ++x) {
                const QRgb c = strip.pixel(cell + QPoint(x, y));
                // Magenta marks the clear parts of a button; skipping it lets the socket show.
                if ((c & 0xffffff) != 0xff00ff)
                    out.setPixel(QPoint(lefts[b], 20) - origin + QPoint(x, y), c);
            }
        }
    }
    return out;
}

QImage Renderings::iconSheet(const QList<QImage> &icons)
{
    int width = 16;
    int tallest = 0;
    for (const QImage &icon : icons) {
        width += icon.width() + 16;
        tallest = std::max(tallest, icon.height());
    }
    // Icons of 32 and 48 pixels give a width of 16 + 48 + 64 = 128 and two panels of 80 rows.
    QImage out(width, 2 * (tallest + 32), QImage::Format_RGB32);
    QPainter p(&out);
    p.fillRect(QRect(0, 0, width, tallest + 32), QColor(236, 236, 232));
    p.fillRect(QRect(0, tallest + 32, width, tallest + 32), QColor(40, 44, 52));
    int x = 16;
    for (const QImage &icon : icons) {
        // Icons stand on a common base line: with a tallest of 48, a 32-pixel icon starts at row
        // 32, and at 112 in the lower panel.
        p.drawImage(QPoint(x, 16 + tallest - icon.height()), icon);
        p.drawImage(QPoint(x, tallest + 48 + tallest - icon.height()), icon);
        x += icon.width() + 16;
    }
    return out;
}
