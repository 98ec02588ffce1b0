#include "BackgroundPainter.h"

#include "Shading.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

using namespace Shading;

namespace {

const QColor Steel(150, 155, 162);
const QColor DarkSteel(104, 109, 118);
const QColor PipeBlue(108, 132, 156);
const QColor Frame(166, 168, 173);
const QColor Liquid(44, 176, 62);
const QColor Outline(38, 40, 46);

} // namespace

const QRgb BackgroundPainter::PanelWhite = qRgb(252, 252, 252);

QList<QPointF> BackgroundPainter::socketCentres()
{
    QList<QPointF> out;
    for (const Form::Button &button : Form::Buttons) {
        out.append(QPointF(button.left + Form::ButtonImage.width() / 2.0,
                           Form::ButtonTop + Form::ButtonImage.height() / 2.0));
    }
    std::sort(out.begin(), out.end(),
              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return out;
}

QImage BackgroundPainter::paint() const
{
    return paint(1.0);
}

QSize BackgroundPainter::sizeAt(qreal density)
{
    return {int(std::lround(Width * density)), int(std::lround(Height * density))};
}

QImage BackgroundPainter::paint(qreal density) const
{
    return paint(density, QRect(QPoint(0, 0), sizeAt(density)));
}

QImage BackgroundPainter::paint(qreal density, const QRect &area) const
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (area.topLeft() != QPoint(0, 0))
        p.translate(-area.topLeft());
    if (density != 1.0)
        p.scale(density, density);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Back to front: what lies behind is drawn first and partly covered.
    bentPipe(p);
    stand(p);
    leftPanel(p);
    uprightTube(p);
    wheel(p);
    axle(p);
    thinPipe(p);
    topBar(p);
    rightPanel(p);
    bottomRow(p);
    return image;
}

void BackgroundPainter::bentPipe(QPainter &p) const
{
    // Out of the wheel to the left, round a bend, straight down into the tube's cap.
    cylinderAlongX(p, QRectF(22, 31, 24, 13), PipeBlue);
    const QPointF bendCentre(22, 51);
    QPainterPath bend;
    bend.moveTo(bendCentre + QPointF(0, -20));
    bend.arcTo(QRectF(bendCentre - QPointF(20, 20), QSizeF(40, 40)), 90, 90);
    bend.lineTo(bendCentre + QPointF(-7, 0));
    bend.arcTo(QRectF(bendCentre - QPointF(7, 7), QSizeF(14, 14)), 180, -90);
    bend.closeSubpath();
    // The bend shades like the straight parts: the radius plays the part of the cross section.
    QRadialGradient g(bendCentre, 20);
    const QLinearGradient straight = cylinderGradient(QPointF(0, 0), QPointF(0, 1), PipeBlue);
    for (const auto &stop : straight.stops())
        g.setColorAt(1 - 0.65 * stop.first, stop.second);
    p.fillPath(bend, g);
    outline(p, bend, shade(PipeBlue, 45));
    cylinderAlongY(p, QRectF(2, 51, 13, 72), PipeBlue);
    // Flanges where the pieces are bolted together.
    raisedPlate(p, QRectF(27, 30, 5, 15), DarkSteel, 1, 1);
    raisedPlate(p, QRectF(2, 102, 15, 6), DarkSteel, 1, 1);
    raisedPlate(p, QRectF(2, 60, 15, 5), DarkSteel, 1, 1);
}

void BackgroundPainter::stand(QPainter &p) const
{
    // The wheel's bearing block, resting on the left panel.
    raisedPlate(p, QRectF(67, 96, 34, 21), DarkSteel, 2, 2);
    screw(p, QPointF(73.5, 111), 1.8);
}

void BackgroundPainter::leftPanel(QPainter &p) const
{
    raisedPlate(p, QRectF(55, 115, 114, 182), Frame, 3, 2);
    sunkenRim(p, QRectF(59, 119, 106, 174), 2, Frame);
    p.fillRect(listInterior(), QColor(PanelWhite));
}

void BackgroundPainter::uprightTube(QPainter &p) const
{
    // Cap, upper glass, clamp ring, a bulb below it and the foot. The glass stands apart from
    // the panel, so the key shows through the two gaps beside it.
    QPainterPath cap;
    cap.addRect(QRectF(2, 122, 54, 7));
    castShadow(p, cap, QPointF(1.5, 2), 110);
    raisedPlate(p, QRectF(2, 122, 54, 7), Steel, 1, 1);
    for (qreal x : {20.5, 30.5, 40.5, 50.5})
        screw(p, QPointF(x, 125.5), 1.4);

    // Edges on half pixels: the outline then covers whole pixels and the gaps stay clean.
    const QRectF glass(13.5, 129, 35, 52);
    QPainterPath upper;
    upper.addRect(glass);
    glassAlongY(p, upper, glass, Liquid, 141);
    bubbles(p, QRectF(18, 146, 26, 32), 6, 3);
    outline(p, upper, Outline);

    raisedPlate(p, QRectF(4, 181, 52, 8), DarkSteel, 1, 1);
    screw(p, QPointF(51.5, 185), 1.5);

    QPainterPath bulb;
    const int steps = 31;
    for (int i = 0; i <= steps; ++i) {
        const qreal y = 189 + i;
        const qreal swell = 10 * std::sin(M_PI * i / steps);
        const QPointF pt(38.5 + swell, y);
        i == 0 ? bulb.moveTo(pt) : bulb.lineTo(pt);
    }
    for (int i = steps; i >= 0; --i)
        bulb.lineTo(QPointF(23.5 - 10 * std::sin(M_PI * i / steps), 189 + i));
    bulb.closeSubpath();
    glassAlongY(p, bulb, QRectF(13.5, 189, 35, 31), Liquid, 189);
    bubbles(p, QRectF(21, 194, 20, 22), 4, 11);
    outline(p, bulb, Outline);

    raisedPlate(p, QRectF(2, 220, 54, 16), Steel, 2, 2);
    for (qreal x = 11; x < 48; x += 4)
        p.fillRect(QRectF(x, 224, 2, 8), cylinderGradient(QPointF(0, 224), QPointF(0, 232), Steel));
    screw(p, QPointF(6.5, 228), 1.6);
    screw(p, QPointF(51.5, 228), 1.6);
}

void BackgroundPainter::wheel(QPainter &p) const
{
    const QPointF c(90, 57);
    const qreal r = 57.5;
    const qreal face = 47;
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    castShadow(p, disc, QPointF(2.5, 3), 120);
    // The rim: a thick ring shaded round, lit from the upper left.
    QPainterPath rim;
    rim.addEllipse(c, r, r);
    rim.addEllipse(c, face, face);
    rim.setFillRule(Qt::OddEvenFill);
    QRadialGradient round(c, r);
    round.setColorAt(face / r, QColor(70, 74, 80));
    round.setColorAt((face + 3) / r, QColor(168, 173, 180));
    round.setColorAt((face + 5.5) / r, QColor(214, 218, 224));
    round.setColorAt((face + 8) / r, QColor(140, 145, 152));
    round.setColorAt(1, QColor(66, 70, 76));
    p.fillPath(rim, round);
    QLinearGradient light(c - QPointF(r, r), c + QPointF(r, r));
    light.setColorAt(0, QColor(255, 255, 255, 80));
    light.setColorAt(0.5, QColor(255, 255, 255, 0));
    light.setColorAt(0.5001, QColor(0, 0, 0, 0));
    light.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillPath(rim, light);

    // The recessed face behind the spokes.
    QRadialGradient recess(c + QPointF(8, 8), face + 2);
    recess.setColorAt(0, QColor(74, 78, 86));
    recess.setColorAt(1, QColor(34, 36, 40));
    p.setBrush(recess);
    p.drawEllipse(c, face, face);

    // The spokes stand off the face: each throws a shadow down and to the right.
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(c + QPointF(2, 2.5));
        p.rotate(30 + 60 * i);
        p.fillRect(QRectF(24, -4.5, face - 24, 9), QColor(0, 0, 0, 90));
        p.restore();
    }
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(c);
        p.rotate(30 + 60 * i);
        const QRectF spoke(24, -4.5, face + 1 - 24, 9);
        p.fillRect(spoke, cylinderGradient(spoke.topLeft(), spoke.bottomLeft(), Steel));
        p.fillRect(QRectF(spoke.left(), -4.5, spoke.width(), 0.8), Outline);
        p.fillRect(QRectF(spoke.left(), 3.7, spoke.width(), 0.8), Outline);
        p.restore();
    }

    // The hub carries the sign.
    QRadialGradient hub(c - QPointF(10, 10), 40);
    hub.setColorAt(0, QColor(226, 230, 234));
    hub.setColorAt(1, QColor(96, 100, 108));
    p.setBrush(hub);
    p.setPen(QPen(Outline, 1));
    p.drawEllipse(c, 27.5, 27.5);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const qreal a = (i * 60) * M_PI / 180;
        screw(p, c + QPointF(25.2 * std::cos(a), 25.2 * std::sin(a)), 1.4);
    }
    radiationSign(p, c, 22.5);

    p.setPen(QPen(QColor(255, 255, 255, 130), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c - QPointF(r - 3, r - 3), QSizeF(2 * r - 6, 2 * r - 6)), 100 * 16, 70 * 16);
    p.setPen(QPen(Outline, 1));
    p.drawEllipse(c, r - 0.5, r - 0.5);
    p.drawEllipse(c, face, face);
    p.setPen(Qt::NoPen);
}

void BackgroundPainter::radiationSign(QPainter &p, const QPointF &c, qreal r) const
{
    QRadialGradient yellow(c - QPointF(r * 0.35, r * 0.4), r * 1.5);
    yellow.setColorAt(0, QColor(255, 240, 120));
    yellow.setColorAt(0.55, QColor(250, 206, 24));
    yellow.setColorAt(1, QColor(196, 140, 10));
    p.setBrush(yellow);
    p.setPen(QPen(QColor(60, 44, 8), 1.2));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    // The trefoil: a centre disc and three blades 60 degrees wide, one pointing down.
    const QColor ink(26, 22, 16);
    const qreal unit = r / 6.2;
    p.setBrush(ink);
    p.drawEllipse(c, unit, unit);
    for (qreal centre : {30.0, 150.0, 270.0}) {
        QPainterPath blade;
        const QRectF outer(c - QPointF(5 * unit, 5 * unit), QSizeF(10 * unit, 10 * unit));
        const QRectF inner(c - QPointF(1.5 * unit, 1.5 * unit), QSizeF(3 * unit, 3 * unit));
        blade.arcMoveTo(outer, centre - 30);
        blade.arcTo(outer, centre - 30, 60);
        blade.arcTo(inner, centre + 30, -60);
        blade.closeSubpath();
        p.fillPath(blade, ink);
    }
    // A glint on the enamel.
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(c.x() - r * 0.75, c.y() - r * 0.85, r * 0.9, r * 0.45));
    p.setBrush(Qt::NoBrush);
}

void BackgroundPainter::axle(QPainter &p) const
{
    cylinderAlongX(p, QRectF(140, 25, 22, 13), DarkSteel);
    raisedPlate(p, QRectF(150, 23, 5, 17), Steel, 1, 1);
}

void BackgroundPainter::topBar(QPainter &p) const
{
    const QRectF bar(160, 15, 314, 35);
    QPainterPath barShape;
    barShape.addRect(bar);
    castShadow(p, barShape, QPointF(0, 2.5), 130);
    p.fillRect(bar, cylinderGradient(bar.topLeft(), bar.bottomLeft(), Frame));
    p.fillRect(QRectF(160, 15, 314, 1), Outline);
    p.fillRect(QRectF(160, 49, 314, 1), Outline);
    p.fillRect(QRectF(160, 15, 1, 35), Outline);
    p.fillRect(QRectF(473, 15, 1, 35), Outline);
    // End caps.
    for (qreal x : {161.0, 467.0}) {
        const QRectF cap(x, 16, 6, 33);
        p.fillRect(cap, cylinderGradient(cap.topLeft(), cap.bottomLeft(), DarkSteel));
    }
    // The name plate between the socket pairs, under the program's title.
    const QRectF plate(222, 19, 172, 25);
    sunkenRim(p, plate, 1.5, Frame);
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    face.setColorAt(0, QColor(186, 190, 196));
    face.setColorAt(1, QColor(218, 221, 226));
    p.fillRect(plate.adjusted(1.5, 1.5, -1.5, -1.5), face);
    for (const QPointF &s : {QPointF(226.5, 31.5), QPointF(389.5, 31.5)})
        screw(p, s, 2);
    for (const QPointF &c : socketCentres())
        socket(p, c);
}

void BackgroundPainter::socket(QPainter &p, const QPointF &c) const
{
    // A round hole in the bar: its far wall catches the light, the near one is in shadow.
    QLinearGradient wall(c - QPointF(14, 14), c + QPointF(14, 14));
    wall.setColorAt(0, QColor(52, 54, 60));
    wall.setColorAt(1, QColor(214, 218, 224));
    p.setBrush(wall);
    p.drawEllipse(c, 14.5, 14.5);
    QRadialGradient hole(c + QPointF(2, 2), 14);
    hole.setColorAt(0, QColor(40, 42, 48));
    hole.setColorAt(1, QColor(16, 17, 20));
    p.setBrush(hole);
    p.drawEllipse(c, 12.8, 12.8);
    p.setBrush(Qt::NoBrush);
}

void BackgroundPainter::thinPipe(QPainter &p) const
{
    // Lies right under the bar and touches it, so no key is trapped between the two.
    cylinderAlongX(p, QRectF(160, 50, 305, 6), PipeBlue);
    for (qreal x : {232.0, 318.0, 444.0})
        raisedPlate(p, QRectF(x, 49, 5, 8), DarkSteel, 1, 1);
    raisedPlate(p, QRectF(463, 49, 6, 9), DarkSteel, 1, 1);
}

void BackgroundPainter::rightPanel(QPainter &p) const
{
    raisedPlate(p, QRectF(172, 70, 303, 191), Frame, 7, 2);
    sunkenRim(p, QRectF(177, 75, 290, 180), 2, Frame);
    p.fillRect(sheetInterior(), QColor(PanelWhite));
    for (qreal y : {88.5, 165.0, 241.5})
        screw(p, QPointF(470.5, y), 1.8);
    for (qreal x : {200.0, 322.0, 444.0}) {
        screw(p, QPointF(x, 73.5), 1.5);
        screw(p, QPointF(x, 257.5), 1.5);
    }
}

void BackgroundPainter::bottomRow(QPainter &p) const
{
    // The base plate under the pipe's bend; the short tube stands on its caps alone.
    raisedPlate(p, QRectF(243, 287, 56, 10), DarkSteel, 1, 2);

    // The short tube of green liquid between two ribbed caps.
    glassAlongX(p, QRectF(180, 266, 63, 21), Liquid, 4);
    bubbles(p, QRectF(186, 274, 52, 10), 5, 7);
    for (const QRectF &cap : {QRectF(169, 264, 11, 33), QRectF(243, 264, 12, 33)}) {
        raisedPlate(p, cap, Steel, 1, 1);
        ribsAcrossX(p, cap.left() + 3, cap.right() - 2, 3, cap.top() + 3, cap.bottom() - 3, Steel);
    }

    // The bent pipe from the short tube over to the long one; the key shows under its bend.
    const QPointF apex(272.5, 265);
    const qreal thick = 11;
    auto leg = [&](const QPointF &foot, qreal towards) {
        QPainterPath path;
        path.moveTo(foot);
        path.lineTo(apex);
        path.lineTo(apex + QPointF(0, thick));
        path.lineTo(foot + QPointF(0, thick));
        path.closeSubpath();
        const QPointF along = apex - foot;
        const qreal len = std::hypot(along.x(), along.y());
        const QPointF normal(-along.y() / len * towards, along.x() / len * towards);
        const qreal across = thick * std::abs(along.x()) / len;
        p.fillPath(path, cylinderGradient(apex, apex + normal * across, PipeBlue));
        outline(p, path, shade(PipeBlue, 45));
    };
    leg(QPointF(254, 276), 1);
    leg(QPointF(291, 276), -1);
    raisedPlate(p, QRectF(270, 263, 5, 13), DarkSteel, 1, 1);

    // The long grey tube under the sheet's title.
    raisedPlate(p, QRectF(290, 264, 10, 33), Steel, 1, 1);
    cylinderAlongX(p, QRectF(300, 266, 166, 29), QColor(92, 97, 104));
    ribsAcrossX(p, 302, 312, 3, 266, 295, QColor(92, 97, 104));
    ribsAcrossX(p, 454, 464, 3, 266, 295, QColor(92, 97, 104));
    raisedPlate(p, QRectF(466, 264, 10, 33), Steel, 1, 1);
}

void BackgroundPainter::bubbles(QPainter &p, const QRectF &area, int count, int seed) const
{
    // A fixed little sequence, so every run places the same bubbles.
    quint32 state = quint32(seed) * 2654435761u + 12345u;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double((state >> 8) & 0xffff) / 65536.0;
    };
    for (int i = 0; i < count; ++i) {
        const QPointF at(area.left() + next() * area.width(), area.top() + next() * area.height());
        const qreal r = 0.9 + next() * 1.4;
        p.setBrush(QColor(210, 255, 210, 110));
        p.setPen(QPen(QColor(230, 255, 230, 200), 0.7));
        p.drawEllipse(at, r, r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
}
