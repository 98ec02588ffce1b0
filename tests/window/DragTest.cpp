// Dragging the window by its picture and titles, with the snapping on every move.

#define QTEST_QPA_MOUSE_HANDLING

#include "ModalCatcher.h"
#include "platform/widgets/PictureControl.h"
#include "window/KodMenu.h"
#include "window/Przycisk.h"
#include "window/Snapping.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Drag : public testing::Test
{
protected:
    void SetUp() override
    {
        window.ShowCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        screen = QGuiApplication::primaryScreen()->geometry().size();
        start = window.pos();
    }

    TMenuGL window;
    QSize screen;
    QPoint start;
};

TEST_F(Drag, StartsCentredOnThePrimaryScreen)
{
    EXPECT_EQ(start, CentredOnScreen(window.size(), screen));
}

TEST_F(Drag, EachSurfaceMovesTheWindowByThePointersDisplacement)
{
    for (QWidget *surface :
         {static_cast<QWidget *>(window.Tlo), static_cast<QWidget *>(window.TkTytul2),
          static_cast<QWidget *>(window.TkTytul)}) {
        const QPoint before = window.pos();
        // A point of the surface that nothing else covers.
        const QPoint grab = surface == window.Tlo ? QPoint(100, 60)
            : surface == window.TkTytul2          ? QPoint(288, 31)
                                                  : QPoint(100, 5);
        ASSERT_EQ(window.childAt(surface->mapTo(&window, grab)), surface);
        QTest::mousePress(surface, Qt::LeftButton, {}, grab);
        QTest::mouseMove(surface, grab + QPoint(-25, 17));
        EXPECT_EQ(window.pos(), before + QPoint(-25, 17)) << surface->objectName().toStdString();
        QTest::mouseRelease(surface, Qt::LeftButton, {}, grab);
        QTest::mouseMove(surface, grab + QPoint(30, 30));
        EXPECT_EQ(window.pos(), before + QPoint(-25, 17)) << "the release ended the drag";
    }
}

TEST_F(Drag, ThePressThatCompletesADoubleClickStillDrags)
{
    // Qt reports the second press of a double click as a double-click event, not a press;
    // sent straight to the picture, as the platform would deliver it.
    const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), window.Tlo->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          held, {});
        QCoreApplication::sendEvent(window.Tlo, &event);
    };
    const QPoint grab(100, 60);
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grab, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, grab, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(20, 10), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(20, 10));
    send(QEvent::MouseButtonRelease, grab + QPoint(20, 10), Qt::NoButton);
}

TEST_F(Drag, SnapsToTheEdgesAndCannotLeaveTheScreen)
{
    const QPoint grab(100, 60);
    QTest::mousePress(window.Tlo, Qt::LeftButton, {}, grab);
    QTest::mouseMove(window.Tlo, grab - QPoint(start.x() - (SnapDistance - 1), 0));
    EXPECT_EQ(window.pos().x(), 0) << "closer than SnapDistance to the left edge";
    QTest::mouseMove(window.Tlo, grab + QPoint(-2000, -2000));
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    QTest::mouseMove(window.Tlo, grab + QPoint(5000, 5000));
    EXPECT_EQ(window.pos(), QPoint(screen.width() - 478, screen.height() - 299));
    QTest::mouseRelease(window.Tlo, Qt::LeftButton, {}, grab);
}

TEST_F(Drag, OtherButtonsAndOtherControlsStartNoDrag)
{
    ModalCatcher contextMenus; // the right button opens the window's context menu
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(window.Tlo, button, {}, QPoint(100, 60));
        QTest::mouseMove(window.Tlo, QPoint(140, 90));
        QTest::mouseRelease(window.Tlo, button, {}, QPoint(140, 90));
        EXPECT_EQ(window.pos(), start);
    }
    for (QWidget *control :
         {static_cast<QWidget *>(window.Tytul), static_cast<QWidget *>(window.PkSzukaj)}) {
        const QPoint at = control->rect().center();
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QTest::mouseMove(control, at + QPoint(40, 30));
        QTest::mouseRelease(control, Qt::LeftButton, {}, at + QPoint(40, 30));
        EXPECT_EQ(window.pos(), start) << control->objectName().toStdString();
    }
}

TEST_F(Drag, ARightClickDuringADragOpensNoMenuAndEndsTheDrag)
{
    const QPoint grab(100, 60);
    QTest::mousePress(window.Tlo, Qt::LeftButton, {}, grab);
    QTest::mouseMove(window.Tlo, grab + QPoint(10, 5));
    EXPECT_EQ(window.pos(), start + QPoint(10, 5));
    // Made only now: its timer lets the event loop run, which would replay the pointer's
    // place over the moved window as further moves.
    ModalCatcher catcher;
    // The window followed the pointer, which now stands over the grab point again.
    QTest::mousePress(window.Tlo, Qt::RightButton, {}, grab);
    QTest::mouseRelease(window.Tlo, Qt::RightButton, {}, grab);
    EXPECT_FALSE(window.Dragging()) << "the right release ends the drag";
    // Still holding the left button: the pointer no longer moves the window.
    QTest::mouseMove(window.Tlo, grab + QPoint(20, 20));
    EXPECT_EQ(window.pos(), start + QPoint(10, 5));
    // The left release over where a menu's first item would stand runs nothing.
    QTest::mouseRelease(window.Tlo, Qt::LeftButton, {}, grab + QPoint(20, 20));
    QTest::qWait(50);
    EXPECT_EQ(catcher.popups, 0);
    EXPECT_TRUE(window.isVisible()) << "no command ran";
    EXPECT_FALSE(window.Dragging());
}

TEST_F(Drag, OpeningTheMenuEndsADragWhoseReleaseWasLost)
{
    ModalCatcher catcher;
    // A press whose release never came (taken by another window's grab), sent straight to the
    // picture so the application's button state stays released.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 60),
                      window.Tlo->mapToGlobal(QPointF(100, 60)), Qt::LeftButton, Qt::LeftButton,
                      {});
    QCoreApplication::sendEvent(window.Tlo, &press);
    ASSERT_TRUE(window.Dragging());
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(100, 60),
                           window.mapToGlobal(QPoint(100, 60)));
    QCoreApplication::sendEvent(&window, &menu);
    EXPECT_EQ(catcher.popups, 1);
    EXPECT_FALSE(window.Dragging());
    // A later middle-button drag moves nothing with the old grab point.
    QTest::mousePress(window.Tlo, Qt::MiddleButton, {}, QPoint(100, 60));
    QTest::mouseMove(window.Tlo, QPoint(150, 100));
    QTest::mouseRelease(window.Tlo, Qt::MiddleButton, {}, QPoint(150, 100));
    EXPECT_EQ(window.pos(), start);
}

TEST_F(Drag, MovesMadeByOthersAreSnappedToo)
{
    window.move(3, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    window.move(screen.width() - 480, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(screen.width() - 478, 40));
}

} // namespace
