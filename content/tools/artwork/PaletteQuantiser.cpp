/*
 * Reduces counted colours to a small palette by repeatedly splitting a box of colours in two and
 * finally averaging each box. add() must have seen the whole picture before palette() is called,
 * while nearest() is independent of the counts and works on any table. Ties are settled by colour
 * value or position, which keeps the result repeatable.
 */
#include "PaletteQuantiser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Colour
{
    int c[3];
    int weight;
};

struct Box
{
    QList<Colour> colours;

    int range(int channel) const
    {
        int lo = 255, hi = 0;
        for (const Colour &col : colours) {
            lo = std::min(lo, col.c[channel]);
            hi = std::max(hi, col.c[channel]);
        }
        return hi - lo;
    }
    int widestChannel() const
    {
        int best = 0;
        for (int ch = 1; ch < 3; ++ch) {
            // Only a strictly wider channel replaces the best, so ties go to red, then green.
            if (range(ch) > range(best))
                best = ch;
        }
        return best;
    }
    qint64 weight() const
    {
        qint64 w = 0;
        for (const Colour &col : colours)
            w += col.weight;
        return w;
    }
    QRgb mean() const
    {
        qint64 sum[3] = {0, 0, 0};
        const qint64 w = weight();
        for (const Colour &col : colours) {
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += qint64(col.c[ch]) * col.weight;
        }
        // Adding half the weight rounds to the nearest whole number: 10 and 13, once each, give
        // (23 + 1) / 2 = 12. The box must not be empty, as its weight divides.
        return qRgb(int((sum[0] + w / 2) / w), int((sum[1] + w / 2) / w),
                    int((sum[2] + w / 2) / w));
    }
};

} // namespace

QList<QRgb> PaletteQuantiser::palette(int count) const
{
    Box all;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        all.colours.append({{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, it.value()});
    // The hash's order is not stable between runs: sort by value first.
    std::sort(all.colours.begin(), all.colours.end(), [](const Colour &a, const Colour &b) {
        return std::lexicographical_compare(a.c, a.c + 3, b.c, b.c + 3);
    });
    QList<Box> boxes {all};
    while (boxes.size() < count) {
        // Split the box whose colours spread widest, weighted by how much of the picture it
        // covers, so large smooth areas get more shades than rare details.
        int pick = -1;
        double best = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2)
                continue;
            const Box &b = boxes[i];
            // A range of 20 over 900 pixels scores 600 and is split before a range of 40 over 100
            // pixels, which scores 400.
            const double score = double(b.range(b.widestChannel())) * std::sqrt(double(b.weight()));
            if (score > best) {
                best = score;
                pick = i;
            }
        }
        // Every box holds a single colour, so the palette stays shorter than count.
        if (pick < 0)
            break;
        Box box = boxes.takeAt(pick);
        const int ch = box.widestChannel();
        std::sort(box.colours.begin(), box.colours.end(), [ch](const Colour &a, const Colour &b) {
            if (a.c[ch] != b.c[ch])
                return a.c[ch] < b.c[ch];
            // Comparing the whole colour on a tie leaves no equal elements, whose order std::sort
            // would not guarantee.
            return std::lexicographical_compare(a.c, a.c + 3, b.c, b.c + 3);
        });
        const qint64 half = box.weight() / 2;
        qint64 acc = 0;
        qsizetype cut = 1;
        // Cuts where the running weight reaches half: weights 5, 1, 1, 1 have a half of 4 and are
        // cut after the first. Stopping before the last colour keeps the upper box from being
        // empty, as with 1, 1, 1, 9, where the cut falls after the third.
        for (qsizetype i = 0; i < box.colours.size() - 1; ++i) {
            acc += box.colours[i].weight;
            cut = i + 1;
            if (acc >= half)
                break;
        }
        Box low, high;
        low.colours = box.colours.mid(0, cut);
        high.colours = box.colours.mid(cut);
        // Inserting high and then low at the same place leaves low first. Box order matters,
        // because the first of equally scored boxes is split.
        boxes.insert(pick, high);
        boxes.insert(pick, low);
    }
    QList<QRgb> out;
    for (const Box &b : boxes)
        out.append(b.mean());
    // Orders the palette from dark to light by a weighted brightness, with the raw value deciding
    // ties.
    std::sort(out.begin(), out.end(), [](QRgb a, QRgb b) {
        const int la = qRed(a) * 3 + qGreen(a) * 6 + qBlue(a);
        const int lb = qRed(b) * 3 + qGreen(b) * 6 + qBlue(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}

// Returns -1 if the palette is empty or wholly reserved; of equally close entries the lowest index
// wins.
int PaletteQuantiser::nearest(const QList<QRgb> &palette, QRgb colour, const QList<int> &reserved)
{
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        if (reserved.contains(i))
            continue;
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        // Green differences count most and blue least: 10 steps cost 400 in green but 200 in blue.
        // The largest sum, 9 * 255 * 255, fits an int.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
