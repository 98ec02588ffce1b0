#pragma once

// The window's pictures at the density they are shown at (the window's scale times the screen's
// device pixel ratio), drawn from the artwork's own painters: the background, the button strip
// and the topic icon. At a density of 1 there is nothing to draw: the window shows its 1x
// pictures as they are.

#include <QImage>
#include <QPixmap>

#include <array>

class WindowArt
{
public:
    // Draws everything for `scale` on a screen of `ratio` device pixels a logical pixel.
    // `background` is the 1x picture the window is cut from. Only images are made here, so
    // the drawing may run beside the GUI thread; the pixmaps are made when first asked for,
    // on the GUI thread.
    WindowArt(const QImage &background, qreal scale, qreal ratio);

    static bool Needed(qreal scale, qreal ratio) { return scale * ratio != 1.0; }

    qreal Scale() const { return m_scale; }
    qreal Ratio() const { return m_ratio; }

    // The background at the window's scaled size. Inside the outline (the 1x key scaled as a
    // mask) no pixel has the key colour: the drawing lies over the 1x picture enlarged by
    // nearest neighbour, whose key pixels next to the drawing take a drawn neighbour's colour.
    QPixmap Background() const;
    // Image `index` of the button strip (normal, hover, pressed of each button), transparent
    // round the disc; a null pixmap for an index the strip does not hold. Each is drawn when
    // first asked for: most are seen only under the pointer.
    QPixmap Button(int index) const;
    // The topic icon at the list's scaled icon size.
    QPixmap TopicIcon() const;

    // The 1x picture as the ground under the dense drawing: key pixels that touch drawn ones
    // take the colour of one of them, so nothing of the key can show at the outline's edge.
    static QImage GroundFrom(const QImage &background);

private:
    qreal m_scale;
    qreal m_ratio;
    QImage m_backgroundImage;
    QImage m_topicIconImage;
    mutable QPixmap m_background;
    mutable QPixmap m_topicIcon;
    mutable std::array<QPixmap, 12> m_buttons;
};
