// The list's mark of the topic shown, whatever has the focus, and a second choice of the marked
// topic after the about sheet.

#include "ModalCatcher.h"
#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "tests/support/CaseName.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 &&
        std::abs(a.blue() - b.blue()) <= 16;
}

class TopicMark : public testing::Test
{
protected:
    void SetUp() override
    {
        window->ShowCentred();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The one entry drawn on `colour` (or near it: the style may shade a highlight), or -1 when
    // none is or more than one is.
    int rowDrawnOn(const QColor &colour) const
    {
        ChangeReportingList &list = *window->Menu;
        list.doItemsLayout();
        const QImage shot = list.viewport()->grab().toImage();
        int found = -1;
        for (int row = 0; row < list.count(); ++row) {
            const QRect rect = list.visualItemRect(list.item(row)) & shot.rect();
            int pixels = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x)
                    pixels += near(shot.pixelColor(x, y), colour);
            }
            if (pixels < 40)
                continue;
            if (found >= 0)
                return -1;
            found = row;
        }
        return found;
    }
    QColor unfocusedMark() const
    {
        return window->Menu->palette().color(QPalette::Inactive, QPalette::Highlight);
    }
    int markedRow() const { return rowDrawnOn(unfocusedMark()); }
    QPoint centreOf(int row) const
    {
        window->Menu->doItemsLayout();
        return window->Menu->visualItemRect(window->Menu->item(row)).center();
    }

    std::unique_ptr<TMenuGL> window = FixtureWindow();
};

TEST_F(TopicMark, TheTopicShownAtStartIsMarkedWhileTheSheetHasTheFocus)
{
    ASSERT_TRUE(window->Scena->hasFocus());
    // A mark of its own: neither the list's background nor the highlight it has with the focus.
    EXPECT_NE(unfocusedMark(), window->Menu->palette().color(QPalette::Inactive, QPalette::Base));
    EXPECT_NE(unfocusedMark(),
              window->Menu->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(markedRow(), 0);
}

TEST_F(TopicMark, AfterASearchTheFoundTopicIsMarkedWithoutBecomingCurrent)
{
    const int current = window->Menu->currentRow();
    SearchWhile(*window, QStringLiteral("prawo załamania"), nullptr);
    ASSERT_EQ(window->Tytul->text(), "Optyka");
    ASSERT_FALSE(window->Menu->hasFocus());
    EXPECT_EQ(markedRow(), 2);
    EXPECT_EQ(window->Menu->currentRow(), current);

    // Found in the topic marked already, the mark stays where it is.
    SearchWhile(*window, QStringLiteral("długość fali"), nullptr);
    EXPECT_EQ(markedRow(), 1);
    SearchWhile(*window, QStringLiteral("źródło"), nullptr);
    EXPECT_EQ(markedRow(), 1);
}

TEST_F(TopicMark, WithTheFocusTheListDrawsTheChosenTopicInTheHighlight)
{
    const QColor highlight = window->Menu->palette().color(QPalette::Active, QPalette::Highlight);
    SearchWhile(*window, QStringLiteral("prawo załamania"), nullptr);
    window->Scena->setFocus();
    QTest::keyClick(window->Scena, Qt::Key_Backtab);
    ASSERT_TRUE(window->Menu->hasFocus());
    EXPECT_EQ(rowDrawnOn(highlight), 2);
    EXPECT_EQ(window->Menu->currentRow(), 2) << "reached by the keyboard, the list goes on from it";
}

// A second choice of the topic still marked: by a click, or by Enter with the list focused.
struct Choice
{
    const char *name;
    std::function<void(TMenuGL &, QPoint)> choose;
};

void PrintTo(const Choice &choice, std::ostream *out)
{
    *out << choice.name;
}

class TopicChosenAgain : public TopicMark, public testing::WithParamInterface<Choice>
{
};

TEST_P(TopicChosenAgain, BringsItsSheetBackAfterTheAboutSheet)
{
    QTest::mouseClick(window->Menu->viewport(), Qt::LeftButton, {}, centreOf(1));
    ASSERT_EQ(window->Tytul->text(), "Fale");
    window->PkPomocClick();
    ASSERT_EQ(window->Tytul->text(), "O programie");
    window->Scena->setFocus();
    EXPECT_EQ(markedRow(), 1) << "the list is not touched by the about sheet";

    GetParam().choose(*window, centreOf(1));
    EXPECT_EQ(window->Tytul->text(), "Fale");
    EXPECT_TRUE(window->Scena->Text().startsWith("Fale\nŹródło fali"));
    EXPECT_TRUE(window->Menu->item(1)->isSelected());

    // Chosen again with its own sheet shown, nothing is loaded: the selection in it stays.
    window->Scena->SetSelStart(5);
    window->Scena->SetSelLength(6);
    GetParam().choose(*window, centreOf(1));
    EXPECT_EQ(window->Scena->SelStart(), 5);
    EXPECT_EQ(window->Scena->SelLength(), 6);
}

TEST_P(TopicChosenAgain, BringsItsSheetBackAfterASearchAndTheAboutSheet)
{
    SearchWhile(*window, QStringLiteral("kilo"), nullptr);
    ASSERT_EQ(window->Tytul->text(), "Przedrostki");
    window->PkPomocClick();
    window->Scena->setFocus();
    // The step-by-step search leaves the list where it stood; the user scrolls to the entry.
    window->Menu->scrollToItem(window->Menu->item(3));
    EXPECT_EQ(markedRow(), 3);
    if (QString(GetParam().name).contains("Enter")) {
        // Tabbed into, the list stands on the marked topic, so Enter chooses it.
        QTest::keyClick(window->Scena, Qt::Key_Backtab);
        ASSERT_TRUE(window->Menu->hasFocus());
    }
    GetParam().choose(*window, centreOf(3));
    EXPECT_EQ(window->Tytul->text(), "Przedrostki");
    EXPECT_TRUE(window->Scena->Text().startsWith("Przedrostki"));
}

INSTANTIATE_TEST_SUITE_P(Choices, TopicChosenAgain,
                         testing::Values(Choice {"a click",
                                                 [](TMenuGL &window, QPoint entry) {
                                                     QTest::mouseClick(window.Menu->viewport(),
                                                                       Qt::LeftButton, {}, entry);
                                                 }},
                                         Choice {"Enter",
                                                 [](TMenuGL &window, QPoint) {
                                                     if (!window.Menu->hasFocus())
                                                         window.Menu->setFocus();
                                                     QTest::keyClick(window.Menu, Qt::Key_Return);
                                                 }}),
                         NameCaseByItsName());

TEST_F(TopicMark, ARightClickOnTheMarkedTopicLeavesTheAboutSheet)
{
    // The click may open the window's menu, which is closed as it comes.
    ModalCatcher menus;
    window->PkPomocClick();
    QTest::mouseClick(window->Menu->viewport(), Qt::RightButton, {}, centreOf(0));
    EXPECT_EQ(window->Tytul->text(), "O programie");
}

} // namespace
