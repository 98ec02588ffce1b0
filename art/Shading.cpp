/*
 * Turns a base colour into lighter and darker tones and paints metal, plates, glass and screws
 * with them. The tones come from shade; cylinderGradient spreads them across a round surface for
 * the cylinders and the ribs. Later fills cover earlier ones, so the order within a function is
 * part of the picture. Nothing is kept between calls but the painter's own state: some functions
 * save and restore it, while screw leaves it without pen or brush.
 */
#include "Shading.h"

#include <QRadialGradient>

namespace Shading {

// darker() takes the inverse of a percentage, so 70 becomes darker(142) by integer division.
// Percent must be above 0, as it is a divisor. Where lighter() would push the brightness past its
// limit, Qt lowers the saturation instead, so strong highlights drift towards white.
QColor shade(const QColor &base, int percent)
{
    return percent >= 100 ? base.lighter(percent) : base.darker(10000 / percent);
}

// The brightest stop sits at 0.28, not in the middle, and the far edge is darker than the near
// one, which puts the light on the `from` side. Swapping the two points would light the part from
// below or from the right.
QLinearGradient cylinderGradient(const QPointF &from, const QPointF &to, const QColor &base)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, shade(base, 70));
    g.setColorAt(0.12, shade(base, 115));
    g.setColorAt(0.28, shade(base, 165));
    g.setColorAt(0.42, shade(base, 118));
    g.setColorAt(0.70, base);
    g.setColorAt(0.90, shade(base, 72));
    g.setColorAt(1.0, shade(base, 55));
    return g;
}

void cylinderAlongX(QPainter &p, const QRectF &r, const QColor &base)
{
    p.fillRect(r, cylinderGradient(r.topLeft(), r.bottomLeft(), base));
    // The edge lines go over the gradient and are one painter unit thick, so they grow with the
    // painter's scale.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), shade(base, 50));
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), shade(base, 40));
}

void cylinderAlongY(QPainter &p, const QRectF &r, const QColor &base)
{
    p.fillRect(r, cylinderGradient(r.topLeft(), r.topRight(), base));
    p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), shade(base, 50));
    p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), shade(base, 40));
}

// Three nested shapes, each painted over the last: what stays visible of the first is a one-unit
// outline, of the second the bevel. A face remains only if the plate is larger than 2 + 2 x bevel
// each way, 6 units at the default bevel.
void raisedPlate(QPainter &p, const QRectF &r, const QColor &base, qreal radius, qreal bevel)
{
    QLinearGradient face(r.topLeft(), r.bottomRight());
    face.setColorAt(0, shade(base, 112));
    face.setColorAt(1, shade(base, 88));
    QPainterPath outer;
    outer.addRoundedRect(r, radius, radius);
    p.fillPath(outer, shade(base, 45));
    const QRectF lit = r.adjusted(1, 1, -1, -1);
    QPainterPath litPath;
    litPath.addRoundedRect(lit, std::max<qreal>(radius - 1, 0), std::max<qreal>(radius - 1, 0));
    QLinearGradient edge(lit.topLeft(), lit.bottomRight());
    edge.setColorAt(0, shade(base, 175));
    edge.setColorAt(0.5, base);
    edge.setColorAt(1, shade(base, 60));
    p.fillPath(litPath, edge);
    const QRectF inner = lit.adjusted(bevel, bevel, -bevel, -bevel);
    QPainterPath innerPath;
    // Each radius shrinks by the inset so the curves stay concentric: radius 4 with bevel 2 gives
    // 4, 3 and 1. The floor of 0 keeps square plates square.
    const qreal ir = std::max<qreal>(radius - 1 - bevel, 0);
    innerPath.addRoundedRect(inner, ir, ir);
    p.fillPath(innerPath, face);
}

void sunkenRim(QPainter &p, const QRectF &r, qreal w, const QColor &base)
{
    QLinearGradient edge(r.topLeft(), r.bottomRight());
    edge.setColorAt(0, shade(base, 45));
    edge.setColorAt(0.5, shade(base, 85));
    edge.setColorAt(1, shade(base, 150));
    QPainterPath rim;
    rim.addRect(r);
    rim.addRect(r.adjusted(w, w, -w, -w));
    // With the odd-even rule the inner rectangle lies inside two outlines and stays unpainted, so
    // whatever is already drawn within the rim survives.
    rim.setFillRule(Qt::OddEvenFill);
    p.fillPath(rim, edge);
}

void outline(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width)
{
    p.save();
    // drawPath also fills with the current brush, so it is cleared to keep the inside. The line is
    // centred on the path: half its width falls outside.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(path);
    p.restore();
}

void glassAlongX(QPainter &p, const QRectF &r, const QColor &liquid, qreal level, qreal hair)
{
    // Behind the liquid: the glass itself, pale and darker at its edges.
    QLinearGradient glass(r.topLeft(), r.bottomLeft());
    glass.setColorAt(0, QColor(120, 138, 134));
    glass.setColorAt(0.5, QColor(196, 212, 206));
    glass.setColorAt(1, QColor(110, 126, 122));
    p.fillRect(r, glass);
    // Here `level` is the gap between the tube's top and the surface, not a coordinate: a tube 10
    // high with level 3 holds 7 of liquid, and 0 means full. The liquid's gradient spans the
    // liquid alone.
    const QRectF fluid(r.left(), r.top() + level, r.width(), r.height() - level);
    QLinearGradient g(fluid.topLeft(), fluid.bottomLeft());
    g.setColorAt(0, shade(liquid, 130));
    g.setColorAt(0.25, shade(liquid, 150));
    g.setColorAt(0.55, liquid);
    g.setColorAt(1, shade(liquid, 45));
    p.fillRect(fluid, g);
    if (level > 0)
        p.fillRect(QRectF(fluid.left(), fluid.top(), fluid.width(), hair), shade(liquid, 175));
    // Reflections: a broad soft band and a thin bright line, as on a curved glass wall.
    const qreal h = r.height();
    p.fillRect(QRectF(r.left(), r.top() + h * 0.14, r.width(), h * 0.16),
               QColor(255, 255, 255, 90));
    p.fillRect(QRectF(r.left(), r.top() + h * 0.18, r.width(), std::max<qreal>(hair, h * 0.06)),
               QColor(255, 255, 255, 170));
    p.fillRect(QRectF(r.left(), r.bottom() - h * 0.2, r.width(), hair), QColor(255, 255, 255, 60));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), hair), QColor(40, 52, 50));
    p.fillRect(QRectF(r.left(), r.bottom() - hair, r.width(), hair), QColor(30, 40, 38));
}

void glassAlongY(QPainter &p, const QPainterPath &shape, const QRectF &b, const QColor &liquid,
                 qreal level)
{
    p.save();
    p.setClipPath(shape);
    QLinearGradient glass(b.topLeft(), b.topRight());
    glass.setColorAt(0, QColor(120, 138, 134));
    glass.setColorAt(0.5, QColor(200, 214, 210));
    glass.setColorAt(1, QColor(104, 120, 116));
    p.fillRect(b, glass);
    // Unlike in glassAlongX, `level` is the y coordinate of the surface itself.
    const QRectF fluid(b.left(), level, b.width(), b.bottom() - level);
    QLinearGradient g(b.topLeft(), b.topRight());
    g.setColorAt(0, shade(liquid, 55));
    g.setColorAt(0.2, shade(liquid, 135));
    g.setColorAt(0.34, shade(liquid, 160));
    g.setColorAt(0.6, liquid);
    g.setColorAt(1, shade(liquid, 45));
    p.fillRect(fluid, g);
    // Meniscus: the surface curves up at the walls.
    QPainterPath surface;
    surface.moveTo(b.left(), level - 2);
    // The control point at level + 3 brings the middle of the curve to level + 0.5, exactly where
    // the bright surface line is drawn below, while the ends stand at level - 2.
    surface.quadTo(b.center().x(), level + 3, b.right(), level - 2);
    surface.lineTo(b.right(), level + 1);
    surface.lineTo(b.left(), level + 1);
    surface.closeSubpath();
    p.fillPath(surface, shade(liquid, 120));
    p.setPen(QPen(shade(liquid, 180), 1));
    p.drawLine(QPointF(b.left() + 2, level + 0.5), QPointF(b.right() - 2, level + 0.5));
    p.setPen(Qt::NoPen);
    const qreal w = b.width();
    p.fillRect(QRectF(b.left() + w * 0.16, b.top(), w * 0.18, b.height()),
               QColor(255, 255, 255, 80));
    // The bright line is never thinner than 1.5 units, which takes effect for tubes under 25 wide.
    p.fillRect(QRectF(b.left() + w * 0.2, b.top(), std::max<qreal>(1.5, w * 0.06), b.height()),
               QColor(255, 255, 255, 175));
    p.fillRect(QRectF(b.right() - w * 0.18, b.top(), 1, b.height()), QColor(255, 255, 255, 70));
    p.restore();
}

void castShadow(QPainter &p, const QPainterPath &silhouette, const QPointF &offset, int alpha)
{
    p.save();
    // SourceAtop paints only where the canvas already has some opacity, so call this after the
    // background and before the part that throws the shadow.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // Two passes, the wider one fainter, for a soft edge.
    p.fillPath(silhouette.translated(offset * 1.6), QColor(0, 0, 0, alpha / 2));
    // Both passes use alpha / 2, so their overlap is the darkest area: alpha 100 gives two layers
    // of 50, together about 90.
    p.fillPath(silhouette.translated(offset), QColor(0, 0, 0, alpha / 2));
    p.restore();
}

void screw(QPainter &p, const QPointF &c, qreal r)
{
    // The centre is moved up and left for the light. The rim's farthest point is then about 1.57 r
    // away, just inside the gradient's 1.6 r.
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.6);
    g.setColorAt(0, QColor(236, 238, 240));
    g.setColorAt(0.6, QColor(140, 144, 150));
    g.setColorAt(1, QColor(70, 72, 78));
    p.setBrush(g);
    p.setPen(QPen(QColor(40, 42, 46), 0.8));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(50, 52, 56), 0.9));
    p.drawLine(c + QPointF(-r * 0.6, r * 0.6), c + QPointF(r * 0.6, -r * 0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
}

void ribsAcrossX(QPainter &p, qreal from, qreal to, qreal pitch, qreal top, qreal bottom,
                 const QColor &base)
{
    // The pitch must be above 0 or the loop would not advance; from 2 up, neighbouring ribs do not
    // overlap. From 10 to 20 with pitch 4, ribs start at 10, 14 and 18.
    for (qreal x = from; x + 1 <= to; x += pitch) {
        const QRectF light(x, top, 1, bottom - top);
        const QRectF dark(x + 1, top, 1, bottom - top);
        p.fillRect(light, cylinderGradient(light.topLeft(), light.bottomLeft(), shade(base, 125)));
        p.fillRect(dark, cylinderGradient(dark.topLeft(), dark.bottomLeft(), shade(base, 60)));
    }
}

} // namespace Shading
