#pragma once

#include <QImage>
#include <QPainter>

// Draws the program's motif at a given size: two horizontal glass tubes stacked one above
// the other, with ribbed metal ends, green liquid bearing a "W" over orange bearing an "F".
// It is drawn afresh at every size (never scaled), with fewer ribs and bolder letters when
// small, on a transparent canvas with antialiased edges.
class TubeIconPainter
{
public:
    QImage paint(int size) const;

private:
    void tube(QPainter &p, qreal top, qreal bottom, const QColor &liquid, int size) const;
    void letterW(QPainter &p, qreal top, qreal bottom, int size) const;
    void letterF(QPainter &p, qreal top, qreal bottom, int size) const;
    void stroke(QPainter &p, const QPainterPath &path, int size) const;
};
