/*
 * Renders the tube icon at a given size, either with its soft edges kept or cut to hard pixels.
 * The hard path collects the visible colours first, then fixes the table, and then fills three
 * images and a count of clear pixels in one pass, so they agree pixel by pixel.
 */
#include "IconSet.h"

#include "CoverageCut.h"
#include "PaletteQuantiser.h"
#include "art/TubeIconPainter.h"

IconSet::Hard IconSet::hard(int size)
{
    const QImage solid = CoverageCut::solidify(TubeIconPainter().paint(size));
    PaletteQuantiser quantiser;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (qAlpha(solid.pixel(x, y)) != 0)
                quantiser.add(solid.pixel(x, y));
        }
    }
    // Index 0 is kept for clear pixels, which leaves 255 entries for drawn colours.
    QList<QRgb> table {qRgb(0, 0, 0)};
    table.append(quantiser.palette(255));
    while (table.size() < 256)
        table.append(qRgb(0, 0, 0));

    Hard out;
    out.indexed = QImage(size, size, QImage::Format_Indexed8);
    out.indexed.setColorTable(table);
    out.mask = QImage(size, size, QImage::Format_Indexed8);
    out.mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    out.colour = QImage(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb c = solid.pixel(x, y);
            const bool clear = qAlpha(c) == 0;
            // Index 0 is barred, so even an opaque black pixel gets another index.
            const int index = clear ? 0 : PaletteQuantiser::nearest(table, c, {0});
            out.indexed.setPixel(x, y, uint(index));
            out.mask.setPixel(x, y, clear ? 1u : 0u);
            // The colour comes from the table, not from the drawing, to match the indexed image.
            out.colour.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : table[index]);
            out.transparent += clear;
        }
    }
    return out;
}

QImage IconSet::soft(int size)
{
    return TubeIconPainter().paint(size).convertToFormat(QImage::Format_ARGB32);
}
