/*
 * Reduces a drawing to 256 colours with two fixed indexes set aside, in two passes over the
 * pixels. The first collects the colours that need palette entries, leaving out clear pixels and
 * white areas; the second assigns indexes by the same tests.
 */
#include "IndexedBackground.h"

#include "PaletteQuantiser.h"

#include <QHash>

#include <algorithm>

const QRgb IndexedBackground::KeyColour = qRgb(252, 0, 252);
const QRgb IndexedBackground::WhiteColour = qRgb(252, 252, 252);

QImage IndexedBackground::make(const QImage &solid, const QList<QRect> &whiteAreas)
{
    const auto inWhite = [&whiteAreas](const QPoint &p) {
        return std::any_of(whiteAreas.cbegin(), whiteAreas.cend(),
                           [&p](const QRect &r) { return r.contains(p); });
    };
    PaletteQuantiser quantiser;
    for (int y = 0; y < solid.height(); ++y) {
        for (int x = 0; x < solid.width(); ++x) {
            const QRgb c = solid.pixel(x, y);
            if (qAlpha(c) != 0 && !inWhite(QPoint(x, y)))
                quantiser.add(c);
        }
    }
    const QList<QRgb> drawn = quantiser.palette(254);
    QList<QRgb> table;
    for (const QRgb c : drawn) {
        // Both reserved entries go in together when the table reaches 244, so later drawn colours
        // start at 246. This relies on the white index coming directly before the key.
        if (table.size() == WhiteIndex)
            table << WhiteColour << KeyColour;
        // The key's colour must belong to the key alone.
        table << ((c & 0xffffff) == (KeyColour & 0xffffff) ? qRgb(252, 0, 251) : c);
    }
    // With few colours the loop above never reaches the reserved places: 100 colours leave black
    // at 100 to 243, then white, key and black again.
    while (table.size() < 256)
        table << (table.size() == WhiteIndex     ? WhiteColour
                      : table.size() == KeyIndex ? KeyColour
                                                 : qRgb(0, 0, 0));

    QImage out(solid.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    // Each distinct colour is searched for once, as nearest() scans the whole table.
    QHash<QRgb, int> cache;
    for (int y = 0; y < solid.height(); ++y) {
        uchar *row = out.scanLine(y);
        for (int x = 0; x < solid.width(); ++x) {
            const QRgb c = solid.pixel(x, y);
            int index = KeyIndex;
            // Alpha is tested before the areas, so a clear pixel inside a white area still becomes
            // key.
            if (qAlpha(c) != 0) {
                if (inWhite(QPoint(x, y))) {
                    index = WhiteIndex;
                } else {
                    auto it = cache.constFind(c);
                    if (it == cache.cend())
                        it = cache.insert(
                            c, PaletteQuantiser::nearest(table, c, {WhiteIndex, KeyIndex}));
                    index = it.value();
                }
            }
            row[x] = static_cast<uchar>(index);
        }
    }
    return out;
}
