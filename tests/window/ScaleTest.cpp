// The window at every zoom step: places, sizes, fonts, the outline and the art follow the
// scale; the keys, the wheel and the menu change it; the corner stays unless the window would
// leave the screen.

#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/PictureControl.h"
#include "window/FormLook.h"
#include "window/FormScale.h"
#include "window/FormTable.h"
#include "window/Przycisk.h"
#include "window/WindowArt.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Drives a real, shown window through its zoom steps and compares what it finds with the 1x
// numbers in Form, scaled afresh by Form::Scaled. A fixture opens the window at a known corner at
// 100 %, and the tests change the scale through SetScale, key presses, wheel events or the menu's
// actions. Several tests take a measure at 100 % first and come back to it at the end, which shows
// that zooming leaves no rounding behind. The later tests depend on the screen's size, since the
// window is pushed back when it grows past an edge.
QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Counts the pixels of a region. The rectangles a QRegion iterates over do not overlap, so their
// areas can simply be added; an empty region gives 0.
qint64 areaOf(const QRegion &region)
{
    qint64 n = 0;
    // The cast comes before the multiplication, so the product is formed in 64 bits.
    for (const QRect &r : region)
        n += qint64(r.width()) * r.height();
    return n;
}

class Scale : public testing::Test
{
protected:
    // The window member is built before this body runs. The corner (40, 30) lies farther from the
    // screen's edges than the ten pixels of snapping, so the move is kept as given. EXPECT stands
    // here because the ASSERT macros return from their function, which a constructor does not
    // allow.
    Scale()
    {
        window->move(40, 30);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Sends the key to the window itself, not to a child, so the window's own shortcuts have to
    // pick it up.
    void press(QKeyCombination key)
    {
        QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
    }

    std::unique_ptr<TMenuGL> window = std::make_unique<TMenuGL>();
};

// Walks the steps upwards in one window, so each step also starts from the rounded places of the
// one before. Every expected value is computed from the 1x table: at 150 %, 478 x 299 must give
// 717 x 449, as 448.5 rounds up.
TEST_F(Scale, EveryStepScalesEveryPlaceAndFontOfTheForm)
{
    // Measured before the first SetScale, so this is the 1x outline that the 200 % and the final
    // checks compare with.
    const qint64 outline = areaOf(window->mask());
    for (int step : Form::ScaleSteps) {
        window->SetScale(step);
        const qreal s = step / 100.0;
        SCOPED_TRACE(step);
        EXPECT_EQ(window->ScalePercent(), step);
        EXPECT_EQ(window->size(), Form::Scaled(QSize(478, 299), s));
        EXPECT_EQ(window->Tlo->size(), window->size());
        EXPECT_EQ(window->Scena->geometry(), Form::Scaled(Form::Scena, s));
        EXPECT_EQ(window->Menu->geometry(), Form::Scaled(Form::Menu, s));
        EXPECT_EQ(window->Menu->iconSize(), Form::Scaled(Form::MenuIcon, s));
        EXPECT_EQ(window->Tytul->geometry(), Form::Scaled(Form::Tytul, s));
        EXPECT_EQ(window->TkTytul->font().pixelSize(), Form::Scaled(Form::LogoPixels, s));
        EXPECT_EQ(window->PanelSzukaj->geometry(), Form::Scaled(Form::PanelSzukaj, s));
        EXPECT_EQ(window->EdSzukaj->geometry(), Form::Scaled(Form::EdSzukaj, s));
        EXPECT_EQ(window->Scena->Zoom(), s);
        for (const Form::Button &place : Form::Buttons) {
            // The buttons are found by object name, "Pk" followed by the table's hint. A renamed
            // button gives null, and the ASSERT then ends the test before the pointer is used.
            const auto *button = window->findChild<TPrzycisk *>(QStringLiteral("Pk") + place.hint);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(),
                      QRect(Form::Scaled(QPoint(place.left, Form::ButtonTop), s),
                            Form::Scaled(Form::ButtonImage, s)));
        }
        // The outline is the 1x shape scaled: at twice the size, four times the pixels.
        if (step == 200) {
            // At 200 % each pixel becomes a block of two by two, so the count is exact. A step
            // such as 125 % has no whole blocks and could only be compared roughly.
            EXPECT_EQ(areaOf(window->mask()), 4 * outline);
        }
        // Rounding at the uneven steps must not push the outline past the window's edge.
        EXPECT_TRUE(QRegion(window->rect()).contains(window->mask().boundingRect()));
    }
    // Equality is exact here. A window that scaled its present, already rounded size would drift:
    // 449 divided by 1.5 is 299.33, not 299.
    window->SetScale(100);
    EXPECT_EQ(window->size(), QSize(478, 299));
    EXPECT_EQ(areaOf(window->mask()), outline);
    EXPECT_EQ(window->Scena->geometry(), Form::Scena);
    EXPECT_EQ(window->Tytul->font().pixelSize(), Form::TextPixels);
}

// A null Art() means that the 1x pictures are in use. It must become null again on the way back to
// 100 %, not merely hold art of the 1x size.
TEST_F(Scale, AtTheFormsOwnSizeOnAPlainScreenTheOneTimesPicturesAreShown)
{
    // With a device pixel ratio other than 1 the first expectation, null at 100 %, does not hold,
    // so the test is skipped rather than failed.
    if (window->devicePixelRatioF() != 1.0)
        GTEST_SKIP() << "a dense screen draws art at every size";
    EXPECT_EQ(window->Art(), nullptr);
    window->SetScale(150);
    ASSERT_NE(window->Art(), nullptr);
    EXPECT_EQ(window->Art()->Background().size(), QSize(717, 449));
    // Tlo grows as a widget while the picture it holds keeps its 1x size; scaling that picture in
    // place would change the source of the mask.
    EXPECT_EQ(window->Tlo->Picture().size(), QSize(478, 299))
        << "the 1x picture stays the one the outline is read from";
    window->SetScale(100);
    EXPECT_EQ(window->Art(), nullptr);
}

// Goes 100, 125, 150, 125, then straight to 100. Ctrl with the equals key must act as Ctrl with
// plus, since on many keyboards plus is the shifted equals key.
TEST_F(Scale, KeysStepTheZoomAndCtrlZeroGoesBack)
{
    press(Qt::CTRL | Qt::Key_Plus);
    EXPECT_EQ(window->ScalePercent(), 125);
    press(Qt::CTRL | Qt::Key_Equal);
    EXPECT_EQ(window->ScalePercent(), 150);
    EXPECT_EQ(window->size(), QSize(717, 449));
    press(Qt::CTRL | Qt::Key_Minus);
    EXPECT_EQ(window->ScalePercent(), 125);
    press(Qt::CTRL | Qt::Key_0);
    EXPECT_EQ(window->ScalePercent(), 100);
    EXPECT_EQ(window->size(), QSize(478, 299));
    // Already at the lowest step, so the key must leave the scale as it is.
    press(Qt::CTRL | Qt::Key_Minus);
    EXPECT_EQ(window->ScalePercent(), 100) << "no step below the form's size";
}

// Each target gets one notch up and one down, so the next one starts from 100 % again. The events
// go to the viewports because that is where a scroll area receives the wheel.
TEST_F(Scale, CtrlWheelOverTheViewTheListOrThePictureZoomsTheWindow)
{
    for (QWidget *target : {window->Scena->viewport(), window->Menu->viewport(),
                            static_cast<QWidget *>(window->Tlo)}) {
        const QPoint at(10, 10);
        // The empty point is the pixel delta and 120 is the angle delta, one notch of an ordinary
        // wheel. Control is carried by the event itself; no key is held down.
        QWheelEvent up(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &up);
        EXPECT_EQ(window->ScalePercent(), 125) << target->objectName().toStdString();
        QWheelEvent down(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &down);
        EXPECT_EQ(window->ScalePercent(), 100);
    }
    // Without Ctrl the wheel scrolls as before and leaves the scale alone.
    QWheelEvent plain(QPointF(10, 10), window->Scena->viewport()->mapToGlobal(QPoint(10, 10)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(window->Scena->viewport(), &plain);
    EXPECT_EQ(window->ScalePercent(), 100);
    EXPECT_EQ(window->Scena->Zoom(), 1.0);
}

// The timer must be set before the event is sent: the texts are checked right after sendEvent, so
// the menu has to be opened, read and closed within that call.
TEST_F(Scale, TheMenuOffersTheZoomAfterTheWindowsFourCommands)
{
    QStringList texts;
    QTimer::singleShot(50, [&texts] {
        // If no menu has opened, the list stays empty and the size check below reports it.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    texts.append(action->text());
            }
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 60),
                            window->Tlo->mapToGlobal(QPoint(100, 60)));
    QCoreApplication::sendEvent(window->Tlo, &event);
    // The window's commands stay first; the zoom comes last but for "Zamknij".
    ASSERT_GE(texts.size(), 7);
    EXPECT_EQ(texts.mid(0, 3), (QStringList {"Szukaj", "Drukuj", "Pomoc"}));
    EXPECT_EQ(texts.mid(texts.size() - 4),
              (QStringList {"Powiększ", "Pomniejsz", "Rozmiar oryginalny", "Zamknij"}));
    // The zoom action is also one of the window's own actions, so it can be triggered after the
    // menu has closed.
    for (QAction *action : window->actions()) {
        if (action->text() == QStringLiteral("Powiększ"))
            action->trigger();
    }
    EXPECT_EQ(window->ScalePercent(), 125);
}

// Growth goes right and down from a fixed corner while there is room. On a screen 1920 wide the
// second window starts at x = 1421; at 717 wide it must move to 1203, so that its last column is
// 1919.
TEST_F(Scale, AZoomKeepsTheCornerOrMovesTheWindowBackOnTheScreen)
{
    const QRect screen = screenRect();
    window->move(40, 30);
    window->SetScale(150);
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    window->SetScale(100);
    EXPECT_EQ(window->pos(), QPoint(40, 30));

    // Near the lower right corner the larger window would leave the screen.
    const QPoint corner(screen.right() - 478 - 20, screen.bottom() - 299 - 20);
    window->move(corner);
    // The rest means nothing if the move was altered, so this ends the test. The gap left at the
    // right and bottom is wider than the snapping distance.
    ASSERT_EQ(window->pos(), corner);
    window->SetScale(150);
    const QRect shown = window->frameGeometry();
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_EQ(shown.right(), screen.right());
    EXPECT_EQ(shown.bottom(), screen.bottom());
}

// The distance is in screen pixels and does not scale. Were it scaled to 15 at 150 %, the move to
// x = 10 would also snap to 0; here 9 snaps and 10 stays.
TEST_F(Scale, SnappingStaysTenPixelsAtEveryScale)
{
    window->SetScale(150);
    window->move(9, 50);
    EXPECT_EQ(window->x(), 0);
    window->move(10, 50);
    EXPECT_EQ(window->x(), 10);
}

// PkSzukajClick toggles the panel: the first call opens it at 200 %, the second closes it at 100
// %. In between, the change of scale must keep the panel open and the sheet short.
TEST_F(Scale, TheSearchPanelShortensTheSheetByTheScaledHeight)
{
    window->SetScale(200);
    window->PkSzukajClick();
    // The whole rectangle is scaled and its height read, so the expectation is rounded in the same
    // way as the sheet's geometry.
    EXPECT_EQ(window->Scena->height(),
              Form::Scaled(QRect(Form::Scena.topLeft(),
                                 QSize(Form::Scena.width(), Form::ScenaHeightWithPanel)),
                           2.0)
                  .height());
    window->SetScale(100);
    EXPECT_EQ(window->Scena->height(), Form::ScenaHeightWithPanel);
    window->PkSzukajClick();
    EXPECT_EQ(window->Scena->height(), Form::Scena.height());
}

// Doubling both the font and the width keeps the line breaks roughly where they were, so the
// height about doubles. The bounds leave room for lines that break differently.
TEST_F(Scale, TheSheetsTextGrowsWithTheZoom)
{
    RichTextView &view = *window->Scena;
    const qreal height = view.document()->documentLayout()->documentSize().height();
    ASSERT_GT(height, 0);
    window->SetScale(200);
    const qreal zoomed = view.document()->documentLayout()->documentSize().height();
    // Twice the text on a view twice as wide: about twice as tall.
    EXPECT_GT(zoomed, 1.7 * height);
    EXPECT_LT(zoomed, 2.3 * height);
    window->SetScale(100);
    // Compared without a tolerance: the 1x layout has to be restored, not approached.
    EXPECT_EQ(view.document()->documentLayout()->documentSize().height(), height)
        << "back at 100 % the sheet lays out exactly as before";
}

} // namespace

namespace {

// The size hint is compared in the loop because it is known even for a bar that is not shown; the
// real width is checked once at the end.
TEST_F(Scale, BothScrollBarsAndTheMenusAndTooltipsFontGrowAlike)
{
    const QFont menuAtOne = FormLook::ScaledSystemFont("QMenu", 1.0);
    for (int percent : Form::ScaleSteps) {
        SCOPED_TRACE(percent);
        window->SetScale(percent);
        // The fonts below are asked for at window->Scale(), so a step that was not taken would
        // make those comparisons pointless.
        ASSERT_EQ(window->ScalePercent(), percent);
        const int list = window->Menu->verticalScrollBar()->sizeHint().width();
        EXPECT_EQ(list, Form::Scaled(Form::ScrollBarWidth, percent / 100.0));
        EXPECT_EQ(window->Scena->verticalScrollBar()->sizeHint().width(), list);
        const QFont menu = FormLook::ScaledSystemFont("QMenu", window->Scale());
        EXPECT_NEAR(menu.pointSizeF(), menuAtOne.pointSizeF() * percent / 100.0, 0.01);
        // QToolTip's font belongs to the whole application, not to this window, so SetScale has to
        // set it separately.
        EXPECT_EQ(QToolTip::font().pointSizeF(),
                  FormLook::ScaledSystemFont("QTipLabel", window->Scale()).pointSizeF());
    }
    // The long sheet shows its bar, laid out at the new width.
    window->SetScale(200);
    // Lets the event loop run so that pending layout work is done before the bar's real width is
    // read.
    QTest::qWait(50);
    const QScrollBar *bar = window->Scena->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), window->Menu->verticalScrollBar()->width());
}

// FittingScale is asked before the step is taken and must return the same percent, which means
// that nothing was cut down. At 250 %, for instance, the window is 1195 x 748 and fits.
TEST_F(Scale, OnAScreenLargeEnoughEveryStepIsShownWithoutANote)
{
    // The tests' screen is 1920 x 1200; a smaller one is tried end to end (tests/e2e/zoom.sh).
    for (int percent : Form::ScaleSteps) {
        EXPECT_EQ(window->FittingScale(percent), percent);
        window->SetScale(percent);
        EXPECT_EQ(window->ScalePercent(), percent);
        EXPECT_TRUE(window->ZoomNote().isEmpty());
    }
}

// The corner to return to is the one held before the first move by a zoom. A move made by anyone
// else while zoomed replaces it.
TEST_F(Scale, BackAtItsOwnSizeTheWindowReturnsWhereItStoodUnlessMoved)
{
    const QRect screen = screenRect();
    // Near the lower right corner the zoom moves the window back onto the screen...
    const QPoint corner(screen.right() - 478 - 20, screen.bottom() - 299 - 20);
    window->move(corner);
    window->SetScale(200);
    EXPECT_NE(window->pos(), corner);
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
    // A second step while zoomed must not overwrite the remembered corner with the place the first
    // step pushed the window to.
    window->SetScale(250);
    // ...and Ctrl+0 puts it back where it was.
    press(Qt::CTRL | Qt::Key_0);
    EXPECT_EQ(window->ScalePercent(), 100);
    EXPECT_EQ(window->pos(), corner);

    // Moved while zoomed, it keeps its new corner.
    window->SetScale(200);
    // This corner needs no correction at 100 %, so a return to the old one could only come from a
    // remembered place that was not dropped.
    window->move(100, 120);
    press(Qt::CTRL | Qt::Key_0);
    EXPECT_EQ(window->pos(), QPoint(100, 120));
}

} // namespace
