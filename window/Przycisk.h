#pragma once

// A round picture button of the top bar. It shows strip image Tag (normal), Tag + 1 (the pointer
// over it) or Tag + 2 (pressed), and swaps them as the pointer comes, goes, presses and releases.
//
// A left press captures the mouse until the release, as Qt's implicit grab does; while held the
// button alone hears the pointer leave and come back, and it lights up again only then. A click
// is a press and a release on the same button; the click comes before the release report.
//
// From the keyboard the button takes the focus by Tab (never by a click), shows a ring round its
// picture while it has it, and Space or Enter press it: the pressed image while the key is held,
// the click as it is let go.

#include "platform/widgets/PictureControl.h"

class TPrzycisk : public PictureControl
{
    Q_OBJECT

public:
    explicit TPrzycisk(QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Shows strip image `index` of the main window's button strip.
    void ShowImage(int index);
    // The strip index shown, or -1 before the first.
    int ShownImage() const { return m_shown; }

Q_SIGNALS:
    void Click();
    void MouseDown(TPrzycisk *sender, Qt::MouseButton button);
    void MouseUp(TPrzycisk *sender, Qt::MouseButton button);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CMMouseEnter();
    void CMMouseLeave();
    void press(QMouseEvent *event, bool mayClick);

    int m_tag = 0;
    int m_shown = -1;
    bool m_captured = false; // the left button went down here and is still held
    bool m_mayClick = false; // that press may end in a click (a double click's second may not)
    bool m_inside = false; // where the captured pointer was last seen
    int m_keyHeld = 0; // the key (Space, Enter) that pressed the button and is still held
};
