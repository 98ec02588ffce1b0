/*
 * Shrinks a large rendering of a formula to its final bitmap, cropped to the ink and set inside a
 * margin. Each block of factor by factor source pixels is averaged into one coverage level, and
 * the levels above zero give the ink's box. That box fixes the output size, and the levels inside
 * it are turned into colours between white and Ink. On request densePicture copies the same box
 * from the unshrunk rendering, so both pictures share one layout at different scales. A blank or
 * oversized formula throws SourceError before any picture is made.
 */
#include "FormulaBitmap.h"

#include "SheetSource.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// Thin strokes of a text face lose their weight when averaged down to screen size; a slight
// boost of the coverage keeps the formulas as dark as the headings beside them.
constexpr double CoverageBoost = 1.35;

// Runs straight from white at level 0 to the full ink at levels - 1, so there must be at least two
// levels. An ink of 0 at level 5 of 16 gives 255 - 255 * 5 / 15 = 170.
int channel(int ink, int level, int levels = FormulaBitmap::Levels)
{
    const int paper = 255;
    return paper + (ink - paper) * level / (levels - 1);
}

QImage densePicture(const QImage &grey, int factor, QRect ink, QPoint at, QSize canvas)
{
    using namespace FormulaBitmap;
    QImage out(canvas * factor, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int l = 0; l < DenseLevels; ++l)
        palette.append(qRgb(channel(qRed(Ink), l, DenseLevels),
                            channel(qGreen(Ink), l, DenseLevels),
                            channel(qBlue(Ink), l, DenseLevels)));
    out.setColorTable(palette);
    // Index 0 is the palette's white, so whatever the copy below does not reach stays paper.
    out.fill(0);
    // 384 dots an inch at factor 4.
    out.setDotsPerMeterX(3780 * factor);
    out.setDotsPerMeterY(3780 * factor);
    for (int y = 0; y < ink.height() * factor; ++y) {
        const int sy = ink.top() * factor + y;
        // The box is in whole final pixels, so its last row or column may reach past a rendering
        // that is not a multiple of factor; the rest stays paper.
        if (sy >= grey.height())
            break;
        const uchar *from = grey.constScanLine(sy);
        uchar *to = out.scanLine(at.y() * factor + y);
        for (int x = 0; x < ink.width() * factor; ++x) {
            const int sx = ink.left() * factor + x;
            if (sx >= grey.width())
                break;
            // Doubling before the division and halving after it rounds to the nearest level. With
            // 16 levels a grey of 126 gives 129 * 30 / 255 = 15, then (15 + 1) / 2 = 8, where
            // plain truncation of 7.59 would give 7. No coverage boost is applied here.
            to[at.x() * factor + x] =
                uchar(((255 - from[sx]) * (DenseLevels - 1) * 2 / 255 + 1) / 2); // rounded
        }
    }
    return out;
}

} // namespace

QRgb FormulaBitmap::levelColour(int level)
{
    return qRgb(channel(qRed(Ink), level), channel(qGreen(Ink), level), channel(qBlue(Ink), level));
}

QImage FormulaBitmap::fromRendering(const QImage &rendered, int factor, QImage *dense)
{
    const QImage grey = rendered.convertToFormat(QImage::Format_Grayscale8);
    // Rounded up so that a partial block at the edge keeps its ink: 10 pixels at factor 4 make 3
    // columns.
    const int w = (grey.width() + factor - 1) / factor;
    const int h = (grey.height() + factor - 1) / factor;

    // Coverage levels at the final resolution; pixels past the rendering's edge are paper.
    QList<int> level(qsizetype(w) * h, 0);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const int sy = y * factor + dy;
                if (sy >= grey.height())
                    break;
                const uchar *line = grey.constScanLine(sy);
                for (int dx = 0; dx < factor; ++dx) {
                    const int sx = x * factor + dx;
                    if (sx < grey.width())
                        sum += 255 - line[sx];
                }
            }
            // The divisor is always the full block, so pixels missing at the edge weigh as white.
            // A half-inked block comes to 1.35 * 0.5 = 0.675, and from about 74% ink upwards the
            // level is full; min stops the boost from going past the last level.
            const double coverage = std::min(1.0, CoverageBoost * sum / (255.0 * factor * factor));
            const int l = int(std::lround(coverage * (Levels - 1)));
            level[qsizetype(y) * w + x] = l;
            // Ink too faint to round up to level 1 does not widen the box.
            if (l > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right keeps its starting -1 only when no pixel reached level 1.
    if (right < 0)
        throw SourceError(QStringLiteral("the formula came out blank"));

    const int inkW = right - left + 1, inkH = bottom - top + 1;
    // The minimum size may exceed the ink and its margins; the surplus then falls to the right and
    // below.
    const int outW = std::max(MinWidth, inkW + 2 * Margin);
    const int outH = std::max(MinHeight, inkH + 2 * Margin);
    if (outW > MaxWidth || outH > MaxHeight)
        throw SourceError(QStringLiteral("the formula is %1 × %2 pixels, more than %3 × %4")
                              .arg(outW)
                              .arg(outH)
                              .arg(MaxWidth)
                              .arg(MaxHeight));
    // At the margin from the top and the left, whatever the formula's height: a flat
    // formula's padding to the minimum height goes below its ink, not above it.
    const int offX = Margin;
    const int offY = Margin;

    QImage out(outW, outH, QImage::Format_RGB32);
    out.fill(Paper);
    for (int y = 0; y < inkH; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(offY + y));
        for (int x = 0; x < inkW; ++x)
            line[offX + x] = levelColour(level[qsizetype(top + y) * w + left + x]);
    }
    // Made from the same box and offsets, so each final pixel matches a block of factor by factor
    // dense ones. A null pointer skips it.
    if (dense)
        *dense = densePicture(grey, factor, QRect(left, top, inkW, inkH), QPoint(offX, offY),
                              out.size());
    return out;
}
