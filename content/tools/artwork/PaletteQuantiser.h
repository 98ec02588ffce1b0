#pragma once

#include <QHash>
#include <QList>
#include <QRgb>

// Median cut over the colours of a picture, weighted by how often each occurs. Every step is
// ordered by value alone, so the same pixels always give the same palette.
class PaletteQuantiser
{
public:
    void add(QRgb colour) { ++m_counts[colour & 0xffffff]; }
    // At most `count` colours; fewer when the picture has fewer.
    QList<QRgb> palette(int count) const;
    // Index of the closest palette colour, skipping the indexes in `reserved`.
    static int nearest(const QList<QRgb> &palette, QRgb colour, const QList<int> &reserved = {});

private:
    QHash<QRgb, int> m_counts;
};
