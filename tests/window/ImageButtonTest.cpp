// The picture buttons driven by mouse events that pass through Qt's own dispatch, as a
// person's would: enter and leave, the implicit grab, clicks and double clicks.

#define QTEST_QPA_MOUSE_HANDLING

#include "ModalCatcher.h"
#include "platform/widgets/ChangeReportingList.h"
#include "window/KodMenu.h"
#include "window/Przycisk.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a new window with the pointer resting on its background. A button's images are
// numbered from its Tag: Tag is the normal one, Tag + 1 the hover one and Tag + 2 the pressed one.
// For PkSzukaj these are 9, 10 and 11.
class ImageButtons : public testing::Test
{
protected:
    void SetUp() override
    {
        window.ShowCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Bring the pointer into the window over the background, away from every button.
        QCursor::setPos(window.mapToGlobal(QPoint(100, 60)));
        // Starting outside the buttons makes the first move onto one a real enter, which is what
        // lights it.
        QTest::mouseMove(&window, QPoint(100, 60));
    }

    // Static, so that a lambda without captures can call it too.
    static QPoint centre(TPrzycisk *button) { return button->rect().center(); }
    void moveTo(QWidget *widget, QPoint at) { QTest::mouseMove(widget, at); }
    void moveAway() { QTest::mouseMove(&window, QPoint(100, 60)); }

    TMenuGL window;
};

TEST_F(ImageButtons, LightUpOneAtATimeAsThePointerPasses)
{
    for (TPrzycisk *button : {window.PkSzukaj, window.PkDrukuj, window.PkPomoc, window.PkZamknij}) {
        moveTo(button, centre(button));
        EXPECT_EQ(button->ShownImage(), button->Tag() + 1) << button->toolTip().toStdString();
        for (TPrzycisk *other :
             {window.PkSzukaj, window.PkDrukuj, window.PkPomoc, window.PkZamknij}) {
            // Checked while the pointer is still on the lit button, so a neighbour that lit up
            // with it would be caught.
            if (other != button) {
                EXPECT_EQ(other->ShownImage(), other->Tag());
            }
        }
        moveAway();
        EXPECT_EQ(button->ShownImage(), button->Tag());
    }
}

TEST_F(ImageButtons, ClickRunsTheActionWithThePressedImageThenShowsTheNormalOne)
{
    TPrzycisk *button = window.PkSzukaj;
    // No image has this number, so an action that never ran fails the check below.
    int shownDuringAction = -1;
    // Reads the image from within the signal, since by the time mouseRelease returns the button
    // has already gone back to normal.
    QObject::connect(button, &TPrzycisk::Click, [&] { shownDuringAction = button->ShownImage(); });
    moveTo(button, centre(button));
    QTest::mousePress(button, Qt::LeftButton, {}, centre(button));
    EXPECT_EQ(button->ShownImage(), 11);
    QTest::mouseRelease(button, Qt::LeftButton, {}, centre(button));
    EXPECT_EQ(shownDuringAction, 11);
    EXPECT_TRUE(window.PanelSzukaj->isVisible());
    EXPECT_EQ(button->ShownImage(), 9) << "normal although the pointer is still over it";
    // Moving inside the button is no new enter, so the hover image stays off until the pointer has
    // left and returned.
    moveTo(button, centre(button) + QPoint(2, 0));
    EXPECT_EQ(button->ShownImage(), 9);
    moveAway();
    moveTo(button, centre(button));
    EXPECT_EQ(button->ShownImage(), 10);
}

TEST_F(ImageButtons, WhileHeldOnlyThePressedButtonHearsThePointer)
{
    TPrzycisk *button = window.PkDrukuj;
    int clicks = 0;
    QObject::connect(button, &TPrzycisk::Click, [&] { ++clicks; });
    moveTo(button, centre(button));
    QTest::mousePress(button, Qt::LeftButton, {}, centre(button));
    // The pressed button holds Qt's implicit mouse grab, so it goes on receiving the moves,
    // wherever they are aimed, until the release.
    moveAway();
    EXPECT_EQ(button->ShownImage(), 6) << "away with the button held: normal";
    moveTo(window.PkSzukaj, centre(window.PkSzukaj));
    EXPECT_EQ(window.PkSzukaj->ShownImage(), 9) << "another button stays dark during the hold";
    moveTo(button, centre(button));
    EXPECT_EQ(button->ShownImage(), 7) << "back over it, still held: hover";
    moveAway();
    // Aimed at the window, but the grab delivers it to the pressed button, which sees a position
    // outside itself and drops the click.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_EQ(button->ShownImage(), 6);
    EXPECT_EQ(clicks, 0) << "released outside: no action";
}

TEST_F(ImageButtons, ReleaseOnAnotherButtonRunsNothingAndLightsNothing)
{
    int clicks = 0;
    // One counter serves both buttons, so a click on either the pressed one or the one under the
    // release would show.
    for (TPrzycisk *button : {window.PkSzukaj, window.PkDrukuj})
        QObject::connect(button, &TPrzycisk::Click, [&] { ++clicks; });
    moveTo(window.PkSzukaj, centre(window.PkSzukaj));
    QTest::mousePress(window.PkSzukaj, Qt::LeftButton, {}, centre(window.PkSzukaj));
    moveTo(window.PkDrukuj, centre(window.PkDrukuj));
    // The grab still belongs to PkSzukaj, so PkDrukuj gets neither a press nor this release.
    QTest::mouseRelease(window.PkDrukuj, Qt::LeftButton, {}, centre(window.PkDrukuj));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(window.PanelSzukaj->isVisible());
    EXPECT_EQ(window.PkSzukaj->ShownImage(), 9);
    EXPECT_EQ(window.PkDrukuj->ShownImage(), 6) << "lights up only after leaving and coming back";
    moveAway();
    moveTo(window.PkDrukuj, centre(window.PkDrukuj));
    EXPECT_EQ(window.PkDrukuj->ShownImage(), 7);
}

TEST_F(ImageButtons, DoubleClickActsAsOneClick)
{
    moveTo(window.PkSzukaj, centre(window.PkSzukaj));
    // The action toggles the panel, so acting on both presses would open it and hide it again. A
    // visible panel shows that the second press added nothing.
    QTest::mouseDClick(window.PkSzukaj, Qt::LeftButton, {}, centre(window.PkSzukaj));
    EXPECT_TRUE(window.PanelSzukaj->isVisible());
    EXPECT_EQ(window.PkSzukaj->ShownImage(), 9);
}

TEST_F(ImageButtons, OtherButtonsOfTheMouseChangeNothing)
{
    TPrzycisk *button = window.PkPomoc;
    // Stands ready before the first press, because the right button can bring up the window's
    // context menu.
    ModalCatcher contextMenus;
    moveTo(button, centre(button));
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(button, other, {}, centre(button));
        // 4 is this button's hover image, as the pointer is over it; a press that counted would
        // show 5.
        EXPECT_EQ(button->ShownImage(), 4);
        QTest::mouseRelease(button, other, {}, centre(button));
        EXPECT_EQ(button->ShownImage(), 4);
    }
    EXPECT_NE(window.Tytul->text(), "O programie");
}

TEST_F(ImageButtons, ActionsOfTheButtons)
{
    // The move comes first so that the button has been entered before it is pressed, as with a
    // real pointer.
    const auto click = [](TPrzycisk *button) {
        QTest::mouseMove(button, centre(button));
        QTest::mouseClick(button, Qt::LeftButton, {}, centre(button));
    };
    click(window.PkPomoc);
    EXPECT_EQ(window.Tytul->text(), "O programie");
    click(window.PkSzukaj);
    EXPECT_TRUE(window.PanelSzukaj->isVisible());
    click(window.PkSzukaj);
    EXPECT_FALSE(window.PanelSzukaj->isVisible());
    // Comes last because it closes the window that the other clicks need.
    click(window.PkZamknij);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ImageButtons, SpaceAndEnterPressTheFocusedButtonWhichShowsARing)
{
    window.activateWindow();
    // Keyboard focus is only given inside an active window, so the focus checks below depend on
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A click takes no focus, as before.
    QWidget *before = QApplication::focusWidget();
    QTest::mouseMove(window.PkPomoc, centre(window.PkPomoc));
    QTest::mouseClick(window.PkPomoc, Qt::LeftButton, {}, centre(window.PkPomoc));
    EXPECT_EQ(QApplication::focusWidget(), before);
    // Takes the hover off PkPomoc, so that the two pictures compared below can differ by the focus
    // alone.
    moveAway();
    // Another topic than the one shown, so the about sheet is seen to come.
    const auto showTopic = [this] {
        // The row must really change, as setting the current row again would signal nothing and
        // leave the about sheet up. Row 0 goes to 1, 1 to 2 and 2 back to 1, so at least three
        // topics are needed.
        window.Menu->setCurrentRow(window.Menu->currentRow() == 1 ? 2 : 1);
    };
    showTopic();
    ASSERT_NE(window.Tytul->text(), "O programie");

    const QImage unfocused = window.PkPomoc->grab().toImage();
    window.PkPomoc->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(window.PkPomoc->hasFocus());
    EXPECT_NE(window.PkPomoc->grab().toImage(), unfocused) << "no focus ring";

    // Return and Enter are separate keys in Qt, the main one and the keypad's, so both are tried.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // The previous round left the about sheet showing; without a topic in its place the check
        // during the hold would fail.
        showTopic();
        window.PkPomoc->setFocus(Qt::TabFocusReason);
        QTest::keyPress(window.PkPomoc, key);
        // Held: the pressed image, and nothing done yet.
        EXPECT_EQ(window.PkPomoc->ShownImage(), window.PkPomoc->Tag() + 2);
        EXPECT_NE(window.Tytul->text(), "O programie");
        // The action belongs to the release, as with the mouse, and the image goes straight back
        // to normal.
        QTest::keyRelease(window.PkPomoc, key);
        EXPECT_EQ(window.Tytul->text(), "O programie");
        EXPECT_EQ(window.PkPomoc->ShownImage(), window.PkPomoc->Tag());
    }
    // Another key presses nothing.
    showTopic();
    window.PkPomoc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.PkPomoc, Qt::Key_A);
    EXPECT_NE(window.Tytul->text(), "O programie");

    window.PkSzukaj->setFocus(Qt::TabFocusReason);
    // A press and a release in one call, on a second button, to show that the keys are not special
    // to PkPomoc.
    QTest::keyClick(window.PkSzukaj, Qt::Key_Space);
    EXPECT_TRUE(window.PanelSzukaj->isVisible());
}

} // namespace
