/*
 * Paints a square icon in a fixed 32-unit coordinate system that the painter scales to the
 * requested pixel size. Each tube is laid down as glass, then caps, then ribs and outlines, and
 * the letters come last so they lie over the liquid. Line widths are worked out from the size of
 * one device pixel in motif units, so fine detail does not vanish in small icons. The size must be
 * positive, since it is a divisor throughout.
 */
#include "TubeIconPainter.h"

#include "Shading.h"

#include <QPainterPath>

using namespace Shading;

namespace {

// The motif is laid out on a 32-unit square: caps 6 units wide at either end, the glass in
// between one unit narrower above and below than the caps.
constexpr qreal Unit = 32;
constexpr qreal CapWidth = 6;
const QColor Metal(168, 172, 180);
const QColor Green(40, 184, 58);
const QColor Orange(250, 138, 20);

} // namespace

QImage TubeIconPainter::paint(int size) const
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Unit is a qreal, so the division keeps its fraction: size 48 scales by 1.5.
    p.scale(size / Unit, size / Unit);
    tube(p, 1, 15, Green, size);
    tube(p, 15, 30, Orange, size);
    letterW(p, 1, 15, size);
    letterF(p, 15, 30, size);
    return image;
}

void TubeIconPainter::tube(QPainter &p, qreal top, qreal bottom, const QColor &liquid,
                           int size) const
{
    const qreal unitPixel = Unit / size; // one device pixel in motif units
    // The glass runs from 5.5 to 26.5, half a unit under each cap. The caps are painted afterwards
    // and hide its ends, leaving no gap at the seam.
    const QRectF glass(CapWidth - 0.5, top + 1, Unit - 2 * CapWidth + 1, bottom - top - 2);
    glassAlongX(p, glass, liquid, 0, unitPixel);

    const int ribs = size < 20 ? 1 : size < 40 ? 2 : 3;
    const qreal radius = 3;
    for (qreal left : {qreal(0), Unit - CapWidth}) {
        const QRectF cap(left, top, CapWidth, bottom - top);
        QPainterPath shape;
        shape.addRoundedRect(cap, radius, radius);
        p.fillPath(shape, cylinderGradient(cap.topLeft(), cap.bottomLeft(), Metal));
        // Ribs: grooves across the cap, each a dark line with a lit line beside it.
        const qreal pitch = CapWidth / (ribs + 1);
        for (int i = 1; i <= ribs; ++i) {
            const qreal x = left + pitch * i - std::max<qreal>(unitPixel, 0.4) / 2;
            const qreal width = std::max<qreal>(unitPixel, 0.4);
            const QRectF groove(x, top + 0.6, width, bottom - top - 1.2);
            p.fillRect(groove,
                       cylinderGradient(groove.topLeft(), groove.bottomLeft(), shade(Metal, 55)));
            // At size 16 the groove alone takes 2 of the cap's 6 units, so small icons go without
            // the lit line.
            if (size >= 24) {
                const QRectF lit = groove.translated(width, 0);
                p.fillRect(lit,
                           cylinderGradient(lit.topLeft(), lit.bottomLeft(), shade(Metal, 120)));
            }
        }
        outline(p, shape, QColor(50, 52, 58), unitPixel * (size >= 64 ? 1.2 : 0.9));
    }
}

void TubeIconPainter::stroke(QPainter &p, const QPainterPath &path, int size) const
{
    // A light letter with a dark edge reads on both liquids at every size.
    const qreal unitPixel = Unit / size;
    // Below about 21 pixels the second term wins: at size 16 the letter is 2.6 units wide, or 1.3
    // pixels, and the dark stroke under it 5.8, showing 1.6 on each side.
    const qreal width = std::max<qreal>(2.0, 1.3 * unitPixel);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 30, 20, 230), width + std::max<qreal>(1.6 * unitPixel, 0.6),
                  Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 246), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
    p.restore();
}

void TubeIconPainter::letterW(QPainter &p, qreal top, qreal bottom, int size) const
{
    const qreal t = top + 3.4, b = bottom - 3.4;
    // Square caps and mitred corners reach past the path's points; the clip keeps them off the
    // metal caps and the glass edge.
    p.setClipRect(QRectF(CapWidth, top + 1, Unit - 2 * CapWidth, bottom - top - 2));
    QPainterPath w;
    w.moveTo(10.2, t);
    w.lineTo(12.8, b);
    w.lineTo(16, t + 2.4);
    w.lineTo(19.2, b);
    w.lineTo(21.8, t);
    stroke(p, w, size);
    // Clipping is switched off, not restored, so a clip set by a caller would be lost.
    p.setClipping(false);
}

void TubeIconPainter::letterF(QPainter &p, qreal top, qreal bottom, int size) const
{
    const qreal t = top + 3.4, b = bottom - 3.4;
    p.setClipRect(QRectF(CapWidth, top + 1, Unit - 2 * CapWidth, bottom - top - 2));
    QPainterPath f;
    f.moveTo(19.5, t);
    f.lineTo(13.2, t);
    f.lineTo(13.2, b);
    // The middle bar is a second subpath starting on the stem; for the tube from 15 to 30 it lies
    // at 22.5.
    f.moveTo(13.2, (t + b) / 2);
    f.lineTo(18, (t + b) / 2);
    stroke(p, f, size);
    p.setClipping(false);
}
