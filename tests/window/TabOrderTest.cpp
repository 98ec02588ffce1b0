// The keyboard: where Tab and Shift+Tab take the focus, the about sheet's links on the way,
// Enter on a link, and the focus shown wherever it stands.

#include "UrlRecorder.h"
#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "tests/support/CaseName.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

const char *const MailLink = "wzornik@example.org";
const char *const WebLink = "www.example.org";

// The about sheet gets one link on its second line and one on its third, and this order is the one
// in which the walks expect Tab to reach them. The two-argument arg() fills both places in one
// pass.
std::unique_ptr<TMenuGL> WindowWithLinks()
{
    return std::make_unique<TMenuGL>(
        FixtureForm(FixtureTopics(),
                    RtfDocument(QStringLiteral("Wzornik Fizyczny\nPoczta: %1\nStrona: %2")
                                    .arg(QLatin1String(MailLink), QLatin1String(WebLink)))));
}

// A window shown and active, with the focus in the sheet, is the starting point of the tests here.
// Qt reports a focus widget only for an active window, so nothing could be checked before that.
class Keyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        window->ShowCentred();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(window->Scena->hasFocus()) << "the sheet has the focus at start";
    }

    static QWidget *focused() { return QApplication::focusWidget(); }
    // The key goes to whichever widget has the focus at that moment, so successive presses follow
    // the focus as a user's would. Some widget must have it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(focused(), key, modifiers);
    }
    static void tab() { press(Qt::Key_Tab); }
    // Qt delivers Shift+Tab as a key of its own, Key_Backtab with Shift held, so that is what is
    // sent.
    static void backtab() { press(Qt::Key_Backtab, Qt::ShiftModifier); }
    QString selectedInSheet() const { return window->Scena->textCursor().selectedText(); }

    // Made as the fixture is constructed, before SetUp() shows it. Each test gets a window of its
    // own.
    std::unique_ptr<TMenuGL> window = WindowWithLinks();
};

// One key press and where it leaves the focus: the control, and in the sheet the link selected
// ("" for the sheet itself).
struct Step
{
    bool forward;
    const char *focus;
    // Compared only when the focus is in the sheet. The default still checks something there: that
    // no link is selected.
    const char *link = "";
};

struct Walk
{
    const char *name;
    // Runs after SetUp(), so it starts with the focus in the sheet and may move it; the first step
    // counts from where it leaves the focus.
    std::function<void(TMenuGL &)> prepare;
    std::vector<Step> steps;
};

// GoogleTest finds this by its name and prints the walk's name instead of the bytes of the struct.
void PrintTo(const Walk &walk, std::ostream *out)
{
    *out << walk.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in testing::Test a second
// time beside the one from Keyboard.
class TabOrder : public Keyboard, public testing::WithParamInterface<Walk>
{
};

TEST_P(TabOrder, TakesTheFocusRoundInReadingOrder)
{
    // An ASSERT that fails inside prepare leaves just that lambda; the steps below would still
    // run.
    GetParam().prepare(*window);
    int number = 0;
    // The steps build on one another, each starting where the last one ended. A wrong stop
    // therefore ends the walk, and the message gives the step's number, counted from 1.
    for (const Step &step : GetParam().steps) {
        ++number;
        step.forward ? tab() : backtab();
        ASSERT_TRUE(focused()) << "step " << number;
        ASSERT_EQ(focused()->objectName(), QLatin1String(step.focus)) << "step " << number;
        if (focused() == window->Scena) {
            ASSERT_EQ(selectedInSheet(), QString::fromLatin1(step.link)) << "step " << number;
        }
    }
}

// Names for Step::forward, so that the tables below read as the keys pressed.
constexpr bool Tab = true, Back = false;

// The first walk starts in the sheet: six Tabs go round and return to it, then six steps back do
// the same in reverse. A topic without links takes one stop; the about sheet takes one for itself
// and one for each of its two links.
INSTANTIATE_TEST_SUITE_P(Walks, TabOrder,
                         testing::Values(Walk {"a topic, the panel hidden",
                                               [](TMenuGL &) {},
                                               {{Tab, "PkSzukaj"},
                                                {Tab, "PkDrukuj"},
                                                {Tab, "PkPomoc"},
                                                {Tab, "PkZamknij"},
                                                {Tab, "Menu"},
                                                {Tab, "Scena"},
                                                {Back, "Menu"},
                                                {Back, "PkZamknij"},
                                                {Back, "PkPomoc"},
                                                {Back, "PkDrukuj"},
                                                {Back, "PkSzukaj"},
                                                {Back, "Scena"}}},
                                         Walk {"a topic, the panel shown",
                                               [](TMenuGL &window) {
                                                   // Ctrl+F opens the panel and moves the focus to the
                                                   // query box. The walk starts there, so eight steps
                                                   // make the full round in each direction.
                                                   QTest::keyClick(&window, Qt::Key_F,
                                                                   Qt::ControlModifier);
                                                   ASSERT_TRUE(window.EdSzukaj->hasFocus());
                                               },
                                               {{Tab, "PkSzukajWzoru"},
                                                {Tab, "PkSzukaj"},
                                                {Tab, "PkDrukuj"},
                                                {Tab, "PkPomoc"},
                                                {Tab, "PkZamknij"},
                                                {Tab, "Menu"},
                                                {Tab, "Scena"},
                                                {Tab, "EdSzukaj"},
                                                {Back, "Scena"},
                                                {Back, "Menu"},
                                                {Back, "PkZamknij"},
                                                {Back, "PkPomoc"},
                                                {Back, "PkDrukuj"},
                                                {Back, "PkSzukaj"},
                                                {Back, "PkSzukajWzoru"},
                                                {Back, "EdSzukaj"}}},
                                         Walk {"the about sheet, link by link",
                                               [](TMenuGL &window) { window.PkPomocClick(); },
                                               {{Tab, "Scena", MailLink},
                                                {Tab, "Scena", WebLink},
                                                {Tab, "PkSzukaj"},
                                                {Back, "Scena", WebLink},
                                                {Back, "Scena", MailLink},
                                                {Back, "Scena"},
                                                {Back, "Menu"},
                                                {Tab, "Scena"},
                                                {Tab, "Scena", MailLink}}},
                                         Walk {"the about sheet with the panel shown",
                                               [](TMenuGL &window) {
                                                   // The sheet is changed first, then Ctrl+F takes the
                                                   // focus to the query box. The first step back enters
                                                   // the sheet from behind and so lands on its last
                                                   // link, while a Tab from the list lands on the sheet
                                                   // itself.
                                                   window.PkPomocClick();
                                                   QTest::keyClick(&window, Qt::Key_F,
                                                                   Qt::ControlModifier);
                                               },
                                               {{Back, "Scena", WebLink},
                                                {Back, "Scena", MailLink},
                                                {Back, "Scena"},
                                                {Back, "Menu"},
                                                {Tab, "Scena"},
                                                {Tab, "Scena", MailLink},
                                                {Tab, "Scena", WebLink},
                                                {Tab, "EdSzukaj"},
                                                {Tab, "PkSzukajWzoru"},
                                                {Tab, "PkSzukaj"}}}),
                         NameCaseByItsName());

class LinkKeys : public Keyboard
{
protected:
    // A member of the derived fixture is constructed after the window and destroyed before it.
    UrlRecorder recorder;
};

TEST_F(LinkKeys, EnterOpensTheLinkTabSteppedToAsAClickWould)
{
    // Calling the handler directly changes the sheet without a mouse press on the button, so the
    // focus stays in the sheet for the keys that follow.
    window->PkPomocClick();
    press(Qt::Key_Return);
    EXPECT_TRUE(recorder.opened.isEmpty()) << "on the sheet itself Enter opens nothing";
    tab();
    press(Qt::Key_Return);
    tab();
    // The keypad's Enter is a different key code from Return, so the second link is opened with it
    // to cover both.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    // The outer parentheses keep the commas of the list from being taken as separators of the
    // macro's arguments.
    EXPECT_EQ(recorder.opened,
              (QList<QUrl> {QUrl(QStringLiteral("mailto:wzornik@example.org")),
                            QUrl(QStringLiteral("http://www.example.org"))}));
    EXPECT_EQ(window->Tytul->text(), "O programie") << "the sheet stays";
}

TEST_F(LinkKeys, ALinkNoLongerSelectedIsNotOpened)
{
    window->PkPomocClick();
    tab();
    ASSERT_EQ(selectedInSheet(), MailLink);
    // A click on the text puts the caret there: no link is selected, and Tab starts again from
    // the sheet itself.
    QTest::mouseClick(window->Scena->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    // Without this the next check would prove little: Return must be pressed with the link passed
    // by Tab but no longer selected.
    ASSERT_TRUE(selectedInSheet().isEmpty());
    press(Qt::Key_Return);
    EXPECT_TRUE(recorder.opened.isEmpty());
    tab();
    EXPECT_EQ(selectedInSheet(), MailLink);
}

TEST_F(LinkKeys, AnotherSheetLoadedForgetsTheLink)
{
    window->PkPomocClick();
    tab();
    // Going on to the second link makes the last check telling. Had the position been kept, the
    // next Tab would leave the sheet instead of selecting the first link.
    tab();
    ASSERT_EQ(selectedInSheet(), WebLink);
    // Showing the same about sheet again counts as loading a sheet, although its text does not
    // change.
    window->PkPomocClick();
    press(Qt::Key_Return);
    EXPECT_TRUE(recorder.opened.isEmpty());
    tab();
    EXPECT_EQ(selectedInSheet(), MailLink);
}

// The pixels of `widget` in one colour, counted.
int pixelsOf(QWidget *widget, const QColor &colour)
{
    // The widget is painted into an image, so what it draws is counted whether or not other
    // windows cover it. Only exact matches count; pixels blended with another colour do not.
    const QImage shot = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixelColor(x, y) == colour;
    }
    return count;
}

TEST_F(Keyboard, TheSheetShowsAFocusFrameOnceTheKeysMoveTheFocus)
{
    // The colour is taken from the active group by name, so it does not depend on the state the
    // widget is in when asked.
    const QColor highlight = window->Scena->palette().color(QPalette::Active, QPalette::Highlight);
    // The sheet already has the focus here, but no key has moved it yet. This count is the picture
    // without a frame, from which the later ones are measured.
    const int plain = pixelsOf(window->Scena, highlight);
    backtab();
    ASSERT_TRUE(window->Menu->hasFocus());
    EXPECT_EQ(pixelsOf(window->Scena, highlight), plain);
    tab();
    ASSERT_TRUE(window->Scena->hasFocus());
    // A ring two pixels thick covers w·h − (w − 4)(h − 4) = 4(w + h) − 16 pixels, which is the
    // bound below: a sheet of 100 × 50 would need 584.
    const QSize size = window->Scena->size();
    // All round its edge, two pixels thick.
    EXPECT_GE(pixelsOf(window->Scena, highlight) - plain,
              2 * (2 * (size.width() + size.height()) - 8));
}

TEST_F(Keyboard, TheArrowsInTheSheetShowItsFocusFrameToo)
{
    const QColor highlight = window->Scena->palette().color(QPalette::Active, QPalette::Highlight);
    const int plain = pixelsOf(window->Scena, highlight);
    // The focus does not move here: a key used inside the sheet is enough to bring the frame out.
    press(Qt::Key_Down);
    ASSERT_TRUE(window->Scena->hasFocus());
    EXPECT_GT(pixelsOf(window->Scena, highlight), plain);
}

TEST_F(Keyboard, TheSearchButtonTakesTheFocusOnlyFromTab)
{
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window->EdSzukaj->hasFocus());
    QTest::keyClicks(window->EdSzukaj, QStringLiteral("kilo"));
    // Taken before the button ever gets the focus, to be compared with its picture after Tab has
    // reached it.
    const QImage unfocused = window->PkSzukajWzoru->grab().toImage();

    // A click runs the search and leaves the focus in the query box, as Alt+S does.
    QTest::mouseClick(window->PkSzukajWzoru, Qt::LeftButton);
    EXPECT_EQ(window->Tytul->text(), "Przedrostki");
    EXPECT_TRUE(window->EdSzukaj->hasFocus());
    // Choosing another topic first makes the next search visible; the title would otherwise read
    // "Przedrostki" already and the check would pass without a search.
    window->Menu->setCurrentRow(0);
    ASSERT_EQ(window->Tytul->text(), "Elektrostatyka");
    window->EdSzukaj->setFocus();
    QTest::keyClick(window->EdSzukaj, Qt::Key_S, Qt::AltModifier);
    // Qt answers a button's mnemonic with an animated click, which takes effect a moment later, so
    // the title has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Tytul->text() == "Przedrostki"; }));
    EXPECT_TRUE(window->EdSzukaj->hasFocus());

    tab();
    ASSERT_TRUE(window->PkSzukajWzoru->hasFocus());
    EXPECT_NE(window->PkSzukajWzoru->grab().toImage(), unfocused) << "a focus rectangle";
    window->Menu->setCurrentRow(0);
    // The key goes to the focused widget, so choosing the topic must have left the focus on the
    // button. Space clicks on release, within keyClick(), and needs no waiting.
    press(Qt::Key_Space);
    EXPECT_EQ(window->Tytul->text(), "Przedrostki") << "Space on the focused button searches";
}

} // namespace
