#pragma once

#include "window/FormTable.h"

#include <QImage>
#include <QPainter>

// Draws the window's background: the grey machine with its wheel, pipes, glass tubes, the top
// bar with the button sockets and the two white panels, antialiased on a transparent canvas.
// Where nothing is drawn the window will be cut away, so every part's extent is placed on
// whole pixels where the window's controls and outline depend on it.
class BackgroundPainter
{
public:
    static constexpr int Width = Form::WindowSize.width();
    static constexpr int Height = Form::WindowSize.height();
    static const QRgb PanelWhite;

    // The white interiors the sheet view and the topic list stand on.
    static QRect sheetInterior() { return Form::SheetPanel; }
    static QRect listInterior() { return Form::ListPanel; }
    // Centres of the four sockets the round buttons sit in (Form::Buttons).
    static QList<QPointF> socketCentres();

    QImage paint() const;
    // The same drawing at `density` device pixels a form pixel (the window shown larger, or on
    // a dense screen): every part drawn afresh, never scaled from the 1x picture.
    QImage paint(qreal density) const;
    // Only the part `area` (in device pixels at that density) of the same drawing, so parts can
    // be drawn side by side.
    QImage paint(qreal density, const QRect &area) const;
    static QSize sizeAt(qreal density);

private:
    void bentPipe(QPainter &p) const;
    void stand(QPainter &p) const;
    void leftPanel(QPainter &p) const;
    void uprightTube(QPainter &p) const;
    void wheel(QPainter &p) const;
    void radiationSign(QPainter &p, const QPointF &c, qreal r) const;
    void axle(QPainter &p) const;
    void topBar(QPainter &p) const;
    void socket(QPainter &p, const QPointF &c) const;
    void thinPipe(QPainter &p) const;
    void rightPanel(QPainter &p) const;
    void bottomRow(QPainter &p) const;
    void bubbles(QPainter &p, const QRectF &area, int count, int seed) const;
};
