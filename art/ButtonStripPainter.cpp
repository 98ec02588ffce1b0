/*
 * Paints round button pictures, each a shaded disc computed pixel by pixel with a vector glyph
 * laid over it, singly or collected in a strip. discAt() gives the disc's colour and glyph() the
 * drawing, both in form pixels, so the two sizes of output share one design. At form size button()
 * cuts a hard edge with inDisc() and fills the outside with opaque Fuchsia; at other densities
 * denseButton() gives the rim partial alpha and leaves the outside transparent. In both strips a
 * cell's index divided by 3 picks the glyph and the remainder picks the state.
 */
#include "ButtonStripPainter.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

const QRgb ButtonStripPainter::Fuchsia = qRgb(255, 0, 255);

namespace {

// The order is the strip's order: Close takes cells 0 to 2, Help 3 to 5, Print 6 to 8 and Search 9
// to 11. Reordering these moves the pictures.
enum Button { Close, Help, Print, Search };

int clamp255(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

} // namespace

// Tests the pixel's centre against a squared radius of 122.5, a radius of about 11.07. The limit
// itself is inside: a centre 10.5 across and 3.5 down from the middle gives 110.25 + 12.25 =
// 122.5.
bool ButtonStripPainter::inDisc(int x, int y)
{
    const double dx = x + 0.5 - Cell / 2.0;
    const double dy = y + 0.5 - Cell / 2.0;
    return dx * dx + dy * dy <= 122.5;
}

QRgb ButtonStripPainter::disc(int x, int y, bool hover)
{
    return discAt(x + 0.5 - Cell / 2.0, y + 0.5 - Cell / 2.0, hover);
}

// Takes offsets from the disc's centre in form pixels, whatever the output density. It builds one
// grey level from added terms, and clamps only at the end, so a term may push the sum out of range
// on the way.
QRgb ButtonStripPainter::discAt(double dx, double dy, bool hover)
{
    const double r = std::hypot(dx, dy);
    // Facing the light (upper left) gives +1, facing away -1.
    const double facing = r > 0 ? -(dx + dy) / (r * std::sqrt(2.0)) : 0;
    double g = 74 - 9 * (dx + dy) / Cell;
    // A rounded bevel round the edge, lit on the upper left.
    const double bevel = std::clamp((r - 7.6) / 2.2, 0.0, 1.0);
    // The bevel starts at radius 7.6 and is full from 9.8, where it adds up to 46 towards the
    // light and takes off as much on the opposite side.
    g += bevel * 46 * facing;
    if (r > 10.1)
        g -= 22;
    // A soft sheen on the upper left of the face, as on a slightly domed cap.
    const double sx = dx + 3.2, sy = dy + 3.6;
    g += 24 * std::exp(-(sx * sx + sy * sy) / 9.0);
    // Adds 35 at the centre, falling to 26 at the rim. The min() holds it there for rim pixels of
    // denseButton() whose centres lie just outside the disc.
    if (hover) {
        // Brighter in the middle than at the rim, never more than 35.
        g += 35 - 9 * std::min(r / 11.07, 1.0);
    }
    return qRgb(clamp255(g), clamp255(g + 1), clamp255(g + 5));
}

// Returns the glyph alone on a transparent square. A number outside the enum matches no case and
// gives an empty layer.
QImage ButtonStripPainter::glyph(int which, qreal density) const
{
    const int side = density == 1.0 ? Cell : cellAt(density);
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    // Scales by the rounded side, not by density, so the drawing fills the cell exactly and stays
    // aligned with the disc.
    if (density != 1.0)
        p.scale(qreal(side) / Cell, qreal(side) / Cell);
    p.setRenderHint(QPainter::Antialiasing);
    auto pen = [](const QColor &c, qreal w) {
        return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    // One layer of this shadow has alpha 90, below the 128 at which a pixel counts as glyph, so
    // the disc under it still brightens on hover.
    const QColor shadow(0, 0, 0, 90);
    switch (which) {
    case Close: {
        QPainterPath x;
        x.moveTo(7, 7);
        x.lineTo(15, 15);
        x.moveTo(15, 7);
        x.lineTo(7, 15);
        p.setPen(pen(shadow, 3.2));
        p.drawPath(x.translated(0.8, 0.9));
        QLinearGradient red(0, 7, 0, 15);
        red.setColorAt(0, QColor(255, 96, 80));
        red.setColorAt(1, QColor(196, 18, 14));
        p.setPen(QPen(QBrush(red), 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(x);
        break;
    }
    case Help: {
        QPainterPath q;
        q.moveTo(7.9, 8.4);
        q.cubicTo(7.9, 4.6, 14.4, 4.4, 14.3, 8.2);
        q.cubicTo(14.2, 10.6, 11.1, 10.6, 11.1, 13.4);
        p.setPen(pen(shadow, 3.0));
        p.drawPath(q.translated(0.8, 0.9));
        p.setBrush(shadow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(11.9, 17.1), 1.6, 1.6);
        // The gradient spans the hook and the dot together, so the colour runs on from one to the
        // other.
        QLinearGradient blue(0, 5, 0, 18);
        blue.setColorAt(0, QColor(150, 204, 255));
        blue.setColorAt(1, QColor(40, 112, 250));
        p.setPen(QPen(QBrush(blue), 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(blue));
        p.drawEllipse(QPointF(11.1, 16.3), 1.45, 1.45);
        break;
    }
    case Print: {
        // Drawn in light lines; the body is a light tint, so the disc's light shows in it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRect(QRectF(6, 9, 10, 4));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(236, 238, 242), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // Lines one unit wide on half coordinates cover whole pixels at form size: the edge at 5.5
        // fills 5 to 6, so the frame just encloses the tint drawn from 6.
        p.drawRect(QRectF(5.5, 8.5, 11, 5)); // body
        QPainterPath sheets;
        sheets.moveTo(8.5, 8.5); // paper going in
        sheets.lineTo(8.5, 5.5);
        sheets.lineTo(13.5, 5.5);
        sheets.lineTo(13.5, 8.5);
        sheets.moveTo(8.5, 13.5); // the printed sheet
        sheets.lineTo(8.5, 16.5);
        sheets.lineTo(13.5, 16.5);
        sheets.lineTo(13.5, 13.5);
        p.drawPath(sheets);
        p.setPen(QPen(QColor(190, 196, 206, 110), 1));
        p.drawLine(QPointF(10, 15), QPointF(12, 15));
        p.drawLine(QPointF(7, 11.5), QPointF(15, 11.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 230, 90));
        p.drawRect(QRectF(14, 10, 1, 1));
        break;
    }
    case Search: {
        const QPointF c(9.4, 9.4);
        p.setPen(pen(shadow, 3.2));
        p.drawLine(QPointF(13.3, 13.3) + QPointF(0.8, 0.9), QPointF(17, 17) + QPointF(0.8, 0.9));
        p.setPen(pen(shadow, 1.8));
        p.drawEllipse(c + QPointF(0.8, 0.9), 4.6, 4.6);
        p.setPen(Qt::NoPen);
        // The lens tint and its glint reach only about alpha 122 where they overlap, so the glass
        // also brightens with the disc.
        p.setBrush(QColor(150, 200, 255, 50));
        p.drawEllipse(c, 4, 4);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QRectF(6.6, 6.6, 2.6, 1.8));
        p.setPen(pen(QColor(212, 162, 70), 2.2));
        p.drawLine(QPointF(13.3, 13.3), QPointF(17, 17));
        p.setBrush(Qt::NoBrush);
        // The ring comes last to cover the rounded end of the handle.
        p.setPen(pen(QColor(226, 230, 236), 1.3));
        p.drawEllipse(c, 4.6, 4.6);
        break;
    }
    }
    return layer;
}

QImage ButtonStripPainter::button(int which, bool hover) const
{
    const QImage layer = glyph(which);
    QImage out(Cell, Cell, QImage::Format_ARGB32);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            if (!inDisc(x, y)) {
                out.setPixel(x, y, Fuchsia);
                continue;
            }
            // The glyph over the disc ("source over"), in whole numbers so a glyph pixel of
            // full strength is the same over either disc.
            const QRgb g = reinterpret_cast<const QRgb *>(layer.constScanLine(y))[x];
            // A pixel at least half glyph belongs to the glyph: it lies over the normal disc in
            // every image, so the hover image changes the disc alone.
            const int a = qAlpha(g);
            const QRgb d = disc(x, y, hover && a < 128);
            // The layer is premultiplied, so s already carries its alpha and only the disc is
            // weighted. With a = 128, s = 100 and b = 80 the result is 100 + 40 = 140. As s never
            // exceeds a, the sum stays within 255.
            auto mix = [a](int s, int b) {
                return s + (b * (255 - a) + 127) / 255;
            };
            out.setPixel(
                x, y,
                qRgb(mix(qRed(g), qRed(d)), mix(qGreen(g), qGreen(d)), mix(qBlue(g), qBlue(d))));
        }
    }
    return out;
}

// Counts the pixels that button() keeps over the normal disc in the hover image; the threshold of
// 128 must match the one there.
int ButtonStripPainter::solidGlyphPixels(int which) const
{
    const QImage layer = glyph(which);
    int n = 0;
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x)
            n += inDisc(x, y) && qAlpha(layer.pixel(x, y)) >= 128 ? 1 : 0;
    }
    return n;
}

QImage ButtonStripPainter::paint() const
{
    QImage strip(Cell * Columns, Cell * Columns, QImage::Format_ARGB32);
    strip.fill(Fuchsia);
    QPainter p(&strip);
    for (int i = 0; i < Count; ++i) {
        const int which = i / 3;
        const int state = i % 3; // normal, hover, pressed (pressed looks as normal)
        p.drawImage(QPoint((i % Columns) * Cell, (i / Columns) * Cell), button(which, state == 1));
    }
    return strip;
}

int ButtonStripPainter::cellAt(qreal density)
{
    // At least one pixel, since denseButton() divides by this side.
    return std::max(1, int(std::lround(Cell * density)));
}

QImage ButtonStripPainter::denseButton(int which, bool hover, qreal density) const
{
    const int side = cellAt(density);
    const double unit = double(Cell) / side; // form pixels a device pixel
    const QImage layer = glyph(which, density);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    // Four by four samples a pixel give the rim's coverage.
    constexpr int Samples = 4;
    const double Rim = std::sqrt(122.5);
    for (int y = 0; y < side; ++y) {
        const auto *glyphLine = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double dx = (x + 0.5) * unit - Cell / 2.0;
            const double dy = (y + 0.5) * unit - Cell / 2.0;
            // Only pixels on the rim are sampled; the rest are wholly in or out.
            const double r = std::hypot(dx, dy);
            // Half a pixel's diagonal is about 0.71 of unit, so a pixel whose centre is more than
            // one unit from the rim cannot cross it. At density 2 only centres between about 10.57
            // and 11.57 are sampled.
            int inside = Samples * Samples;
            if (r > Rim + unit)
                inside = 0;
            else if (r > Rim - unit) {
                inside = 0;
                for (int sy = 0; sy < Samples; ++sy) {
                    for (int sx = 0; sx < Samples; ++sx) {
                        // Sample points sit at -0.375, -0.125, 0.125 and 0.375 of a pixel from its
                        // centre.
                        const double ex = dx + ((sx + 0.5) / Samples - 0.5) * unit;
                        const double ey = dy + ((sy + 0.5) / Samples - 0.5) * unit;
                        inside += ex * ex + ey * ey <= 122.5 ? 1 : 0;
                    }
                }
            }
            if (inside == 0) {
                line[x] = 0;
                continue;
            }
            const QRgb g = glyphLine[x];
            const int a = qAlpha(g);
            const QRgb d = discAt(dx, dy, hover && a < 128);
            auto mix = [a](int s, int b) {
                return s + (b * (255 - a) + 127) / 255;
            };
            const QRgb solid =
                qRgb(mix(qRed(g), qRed(d)), mix(qGreen(g), qGreen(d)), mix(qBlue(g), qBlue(d)));
            // The colour comes from the pixel's centre and the samples set only the alpha: 8 of 16
            // inside give 127, all 16 give 255.
            const int coverage = inside * 255 / (Samples * Samples);
            line[x] = qPremultiply(qRgba(qRed(solid), qGreen(solid), qBlue(solid), coverage));
        }
    }
    return out;
}

// Paints a single cell without building the strip; index 4 is Help in its hover state. An index
// out of range gives a null image.
QImage ButtonStripPainter::paint(int index, qreal density) const
{
    if (index < 0 || index >= Count)
        return {};
    return denseButton(index / 3, index % 3 == 1, density);
}

QImage ButtonStripPainter::paint(qreal density) const
{
    // The side is rounded once and then multiplied, so cells meet without gaps or overlap at
    // fractional densities.
    const int side = cellAt(density);
    QImage strip(side * Columns, side * Columns, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < Count; ++i) {
        const int which = i / 3;
        const int state = i % 3; // normal, hover, pressed (pressed looks as normal)
        p.drawImage(QPoint((i % Columns) * side, (i / Columns) * side),
                    denseButton(which, state == 1, density));
    }
    return strip;
}
