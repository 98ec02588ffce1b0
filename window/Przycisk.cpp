#include "Przycisk.h"

#include "KodMenu.h"
#include "WindowArt.h"
#include "platform/widgets/ImageList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// After a release away from the pressed button, Qt tells the control under the pointer that the
// pointer entered it. The pointer did not come over it then; it lights up only once the pointer
// leaves it and comes back.
QPointer<TPrzycisk> releasedAway;

} // namespace

TPrzycisk::TPrzycisk(QWidget *parent)
    : PictureControl(parent)
{
    // Tab reaches it; a click leaves the focus where it was, as the mouse always has.
    setFocusPolicy(Qt::TabFocus);
}

void TPrzycisk::ShowImage(int index)
{
    m_shown = index;
    SetPicture(MenuGL && MenuGL->Przyciski ? MenuGL->Przyciski->GetBitmap(index) : QImage());
    // Larger or on a dense screen, the button shows the strip drawn at that density.
    if (const WindowArt *art = MenuGL ? MenuGL->Art() : nullptr) {
        const QPixmap dense = art->Button(index);
        if (!dense.isNull() && !Picture().isNull())
            setPixmap(dense);
    }
}

void TPrzycisk::CMMouseEnter()
{
    ShowImage(Tag() + 1);
}

void TPrzycisk::CMMouseLeave()
{
    ShowImage(Tag());
}

void TPrzycisk::enterEvent(QEnterEvent *event)
{
    PictureControl::enterEvent(event);
    if (releasedAway) {
        const bool afterRelease = releasedAway != this;
        releasedAway = nullptr;
        if (afterRelease)
            return;
    }
    if (!m_captured)
        CMMouseEnter();
}

void TPrzycisk::leaveEvent(QEvent *event)
{
    PictureControl::leaveEvent(event);
    if (!m_captured)
        CMMouseLeave();
}

void TPrzycisk::press(QMouseEvent *event, bool mayClick)
{
    if (event->button() == Qt::LeftButton && !m_captured) {
        m_captured = true;
        m_mayClick = mayClick;
        m_inside = rect().contains(event->position().toPoint());
    }
    Q_EMIT MouseDown(this, event->button());
}

void TPrzycisk::mousePressEvent(QMouseEvent *event)
{
    press(event, true);
}

void TPrzycisk::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press, but its release is no second click.
    press(event, false);
}

void TPrzycisk::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_captured)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside == m_inside)
        return;
    m_inside = inside;
    if (inside)
        CMMouseEnter();
    else
        CMMouseLeave();
}

void TPrzycisk::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_captured) {
        m_captured = false;
        const bool inside = rect().contains(event->position().toPoint());
        if (!inside) {
            releasedAway = this;
            // No report comes when the pointer lies over nothing that hears it.
            QTimer::singleShot(0, [] { releasedAway = nullptr; });
        }
        if (inside && m_mayClick) {
            // The window may go away in the click (Close); the release is then reported no more.
            QPointer<TPrzycisk> alive(this);
            Q_EMIT Click();
            if (!alive)
                return;
        }
    }
    Q_EMIT MouseUp(this, event->button());
}

namespace {

bool pressesButton(const QKeyEvent *event)
{
    const int key = event->key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void TPrzycisk::keyPressEvent(QKeyEvent *event)
{
    if (!pressesButton(event)) {
        PictureControl::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat() && !m_keyHeld && !m_captured) {
        m_keyHeld = event->key();
        ShowImage(Tag() + 2);
    }
}

void TPrzycisk::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat() || !m_keyHeld || event->key() != m_keyHeld) {
        PictureControl::keyReleaseEvent(event);
        return;
    }
    event->accept();
    m_keyHeld = 0;
    // As the mouse's click: the action first, with the pressed image still shown.
    QPointer<TPrzycisk> alive(this);
    Q_EMIT Click();
    if (alive)
        ShowImage(underMouse() ? Tag() + 1 : Tag());
}

void TPrzycisk::focusOutEvent(QFocusEvent *event)
{
    PictureControl::focusOutEvent(event);
    // A key let go elsewhere presses nothing here.
    if (m_keyHeld) {
        m_keyHeld = 0;
        ShowImage(underMouse() ? Tag() + 1 : Tag());
    }
    update();
}

void TPrzycisk::paintEvent(QPaintEvent *event)
{
    PictureControl::paintEvent(event);
    if (!hasFocus())
        return;
    // A ring round the round picture, in the colour of the focus, as thick as the window's scale
    // makes two pixels; a dark ring under it keeps it seen on the light bar and the dark socket.
    const qreal pen = std::max(2.0, width() / 11.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(QColor(0, 0, 0, 160), pen + 1));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), pen));
    painter.drawEllipse(ring);
}
