/*
 * Paints the picture in layers on opaque white, and the order matters: the glass rows go down
 * first, the metal ends then cover the glass's outer columns, and the letter is stroked last. One
 * set of colours, chosen by tint, serves both the glass and the letter. A letter without a drawing
 * ends the call with an exception, so no half-finished picture is returned.
 */
#include "TubePicture.h"

#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace AboutWriter {

namespace {

struct Glass
{
    QColor light, middle, dark, letter;
};

// Any tint other than Green gets the orange set, so a new tint needs its own branch here.
Glass glassOf(TubePicture::Tint tint)
{
    if (tint == TubePicture::Tint::Green)
        return {QColor(205, 242, 195), QColor(84, 186, 72), QColor(28, 108, 32),
                QColor(12, 52, 14)};
    return {QColor(255, 228, 172), QColor(246, 150, 36), QColor(172, 88, 10), QColor(84, 38, 0)};
}

// Moves each channel in a straight line from a (t = 0) to b (t = 1).
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A metal end: grey rows lit from above, every other column a darker rib.
void drawEnd(QPainter &painter, int left, int width, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        // The shade falls from 232 at the top to 112 at the bottom; top and bottom must differ, as
        // their distance divides.
        const double t = double(y - top) / (bottom - top);
        const int grey = int(232 - 120 * t);
        for (int x = left; x < left + width; ++x) {
            const bool edge = y == top || y == bottom || x == left || x == left + width - 1;
            const bool rib = (x - left) % 2 == 1;
            // The outline wins over the ribs: at the width of 8 used here, offsets 1, 3 and 5 are
            // ribs, while 7 is odd too but takes the edge shade.
            const int shade = edge ? 78 : rib ? grey - 42 : grey;
            painter.fillRect(x, y, 1, 1, QColor(shade, shade, shade + 6));
        }
    }
}

QPainterPath letterPath(char letter, const QRectF &box)
{
    QPainterPath path;
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    switch (letter) {
    case 'W':
        path.moveTo(l, t);
        path.lineTo(l + box.width() * 0.25, b);
        path.lineTo(l + box.width() * 0.5, t + box.height() * 0.3);
        path.lineTo(l + box.width() * 0.75, b);
        path.lineTo(r, t);
        break;
    case 'F':
        path.moveTo(l + box.width() * 0.3, b);
        path.lineTo(l + box.width() * 0.3, t);
        path.lineTo(r - box.width() * 0.15, t);
        // A second moveTo starts a separate stroke, so the middle bar is not joined to the end of
        // the top arm.
        path.moveTo(l + box.width() * 0.3, t + box.height() * 0.48);
        path.lineTo(r - box.width() * 0.3, t + box.height() * 0.48);
        break;
    default:
        throw std::invalid_argument("TubePicture: no drawing for this letter");
    }
    return path;
}

} // namespace

QImage TubePicture::draw(char letter, Tint tint)
{
    const Glass glass = glassOf(tint);
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 96 dots an inch, as the bitmaps declare; left unset, the PNG would carry whatever the
    // screen of the moment reports.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The glass body, shaded row by row: a highlight near the top, darker towards the bottom.
    const int glassTop = 4, glassBottom = 17, glassLeft = 7, glassRight = 40;
    // With these bounds, rows 4 and 17 are outline, 6 is the highlight, 5, 7 and 8 are light, and
    // 9 to 16 darken from 0 to 7/8 of the way to dark. The highlight has to be tested before the
    // light rows, whose condition it also meets.
    for (int y = glassTop; y <= glassBottom; ++y) {
        QColor colour;
        if (y == glassTop || y == glassBottom)
            colour = glass.dark;
        else if (y == glassTop + 2)
            colour = mix(glass.light, Qt::white, 0.6);
        else if (y < glassTop + 5)
            colour = glass.light;
        else
            colour = mix(glass.middle, glass.dark,
                         double(y - glassTop - 5) / (glassBottom - glassTop - 5));
        painter.fillRect(glassLeft, y, glassRight - glassLeft + 1, 1, colour);
    }

    // The ends span columns 0 to 7 and 40 to 47, hiding the glass's columns 7 and 40 so that no
    // gap shows at the joints.
    drawEnd(painter, 0, 8, 2, 19);
    drawEnd(painter, 40, 8, 2, 19);

    // Smoothing is turned on only now: the letter has slanted strokes and fractional coordinates,
    // while the fills before it lie on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(glass.letter, 1.8);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(letterPath(letter, QRectF(16.5, 6.0, 15.0, 9.5)));
    painter.end();
    return image;
}

} // namespace AboutWriter
