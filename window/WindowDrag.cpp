#include "WindowDrag.h"

#include "Snapping.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

WindowDrag::WindowDrag(QWidget &window)
    : m_window(window)
{
}

void WindowDrag::Press(Qt::MouseButton button, QPoint position)
{
    if (button != Qt::LeftButton)
        return;
    // Under Wayland a program cannot place its windows; the compositor moves it instead.
    if (QGuiApplication::platformName() == QLatin1String("wayland") && m_window.windowHandle()) {
        m_window.windowHandle()->startSystemMove();
        return;
    }
    FPrzesuwanie = true;
    FChwyt = position;
}

void WindowDrag::Move(QPoint position)
{
    if (!FPrzesuwanie)
        return;
    // Two moves, each snapped by itself: first the left edge, then the top.
    moveSnapped({position.x() - FChwyt.x() + m_window.x(), m_window.y()});
    moveSnapped({m_window.x(), position.y() - FChwyt.y() + m_window.y()});
}

void WindowDrag::Release()
{
    // Whichever button: a right or middle release during a left drag ends it too.
    FPrzesuwanie = false;
}

void WindowDrag::SnapAfterMove()
{
    const QPoint target = snapped(m_window.pos());
    if (target != m_window.pos())
        m_window.move(target);
}

QPoint WindowDrag::snapped(QPoint proposed) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? SnapToScreen(proposed, m_window.size(), screen->geometry().size()) : proposed;
}

void WindowDrag::moveSnapped(QPoint proposed)
{
    const QPoint target = snapped(proposed);
    if (target != m_window.pos())
        m_window.move(target);
}
