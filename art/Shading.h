#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// The few ways light falls on the machine's parts, shared by every picture: light comes from
// the upper left, metal is shaded as cylinders and bevels, glass is a tint with highlights.
namespace Shading {

QColor shade(const QColor &base, int percent); // > 100 lighter, < 100 darker

// A cylinder lying along the x axis (the gradient runs top to bottom), or standing along y.
void cylinderAlongX(QPainter &p, const QRectF &r, const QColor &base);
void cylinderAlongY(QPainter &p, const QRectF &r, const QColor &base);
QLinearGradient cylinderGradient(const QPointF &from, const QPointF &to, const QColor &base);

// A raised plate: lit edge top and left, shadowed edge bottom and right, a dark outline.
void raisedPlate(QPainter &p, const QRectF &r, const QColor &base, qreal radius = 0,
                 qreal bevel = 2);
// A sunken rim inside `r` of width `w` (the light falls on its lower right side).
void sunkenRim(QPainter &p, const QRectF &r, qreal w, const QColor &base);
void outline(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width = 1);

// A glass tube along x or y holding liquid of `liquid` colour, with a meniscus and reflections.
// `hair` is the width of the glass's edge lines in the painter's units (one device pixel).
void glassAlongX(QPainter &p, const QRectF &r, const QColor &liquid, qreal level = 0,
                 qreal hair = 1);
void glassAlongY(QPainter &p, const QPainterPath &shape, const QRectF &bounds, const QColor &liquid,
                 qreal level);

// The shadow a part throws on what is already drawn behind it (never on empty canvas, so the
// outline does not grow).
void castShadow(QPainter &p, const QPainterPath &silhouette, const QPointF &offset, int alpha);

// A small round screw head.
void screw(QPainter &p, const QPointF &centre, qreal radius);
// Rings standing across a cylinder along x (every `pitch` from `from` to `to`).
void ribsAcrossX(QPainter &p, qreal from, qreal to, qreal pitch, qreal top, qreal bottom,
                 const QColor &base);

} // namespace Shading
