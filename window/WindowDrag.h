#pragma once

// Dragging the borderless window by its picture and titles, and snapping every position change
// to the screen's edges. The window's drag handlers and its move report pass through here; the
// snapping rule itself is SnapToScreen (Snapping.h).

#include <QPoint>

class QWidget;

class WindowDrag
{
public:
    explicit WindowDrag(QWidget &window);

    // The three steps of a drag, with `position` in the pressed surface's own coordinates.
    void Press(Qt::MouseButton button, QPoint position);
    void Move(QPoint position);
    void Release();

    // Ends a drag without moving, for whatever takes the pointer away from the surfaces.
    void Cancel() { FPrzesuwanie = false; }
    bool Dragging() const { return FPrzesuwanie; }

    // Moves the window back onto the screen's edges after a move someone else made.
    void SnapAfterMove();

private:
    QPoint snapped(QPoint proposed) const;
    void moveSnapped(QPoint proposed);

    QWidget &m_window;
    bool FPrzesuwanie = false; // a drag is in progress
    QPoint FChwyt; // where the press grabbed the surface, in its coordinates
};
