// The search and the legends over the built-in sheets: formulas found by their quantities'
// names and linear texts, the legend of a formula found so, the table rows of Przedrostki,
// the list's scroll on a new query, the topic list scrolled to every match shown, and the
// magnifier button that puts the cursor in the query box.

#define QTEST_QPA_MOUSE_HANDLING

#include "platform/richview/FormulaLegend.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "window/KodMenu.h"
#include "window/Przycisk.h"
#include "window/SearchController.h"
#include "window/SearchResultsList.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FormulaSearch : public testing::Test
{
protected:
    void SetUp() override
    {
        window.ShowCentred();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(window.EdSzukaj->hasFocus());
    }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window.EdSzukaj, Qt::Key_unknown, QString(c), {});
    }
    void retype(const QString &text)
    {
        window.EdSzukaj->clear();
        type(text);
    }
    void press(Qt::Key key) { QTest::keyClick(window.EdSzukaj, key); }
    SearchResultsList &results() { return *window.Search().ResultsList(); }
    // The rows' texts from the section headed `section` to the next section.
    QStringList rowsUnder(const QString &section)
    {
        QStringList rows;
        bool in = false;
        for (int row = 0; row < results().count(); ++row) {
            const QString text = results().item(row)->text();
            if (results().FirstResultOf(row) < 0) {
                in = text == section;
                continue;
            }
            if (in)
                rows.append(text);
        }
        return rows;
    }
    bool topicInSight() const
    {
        const QList<QListWidgetItem *> selected = window.Menu->selectedItems();
        return selected.size() == 1 &&
            window.Menu->viewport()->rect().intersects(
                window.Menu->visualItemRect(selected.first()));
    }

    TMenuGL window;
};

TEST_F(FormulaSearch, FindsFormulasByTheirQuantitiesAfterTheTextMatchesMarkedSo)
{
    struct Case
    {
        const char *query;
        const char *row; // the start of a row in the formulas' section: heading, legend, sheet
    };
    const Case cases[] = {
        {"ładunek", "Prawo Coulomba: q₁ – pierwszy ładunek [C] · Elektrostatyka"},
        {"ogniskowa", "Równanie soczewki i zwierciadła: f – ogniskowa [m] · Optyka"},
        {"mgh", "Energia potencjalna ciężkości: Eₚ = mgh"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        retype(QString::fromUtf8(c.query));
        const QStringList found = rowsUnder(QStringLiteral("Wielkości we wzorach"));
        ASSERT_FALSE(found.isEmpty());
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const QString &row) {
            return row.startsWith(QString::fromUtf8(c.row));
        })) << found.join(QLatin1Char('\n')).toStdString();
        // The section comes after every row of the sheets' own text.
        int section = -1;
        for (int row = 0; row < results().count(); ++row) {
            if (results().item(row)->text() == QStringLiteral("Wielkości we wzorach"))
                section = row;
            else if (section >= 0 && results().FirstResultOf(row) >= 0)
                EXPECT_TRUE(window.Search().IsFormulaResult(results().FirstResultOf(row)) ||
                            !results().item(row)->data(SearchResultsList::ExactRole).toBool());
        }
        EXPECT_GE(section, 0);
    }
}

TEST_F(FormulaSearch, AFormulaFoundByItsQuantityIsShownSelectedAndF2ExplainsIt)
{
    type(QStringLiteral("pierwszy ładunek"));
    const QStringList found = rowsUnder(QStringLiteral("Wielkości we wzorach"));
    ASSERT_FALSE(found.isEmpty());
    // Enter shows the first result, here the formula itself: its picture selected.
    press(Qt::Key_Return);
    EXPECT_EQ(window.Tytul->text(), "Elektrostatyka");
    const int picture = window.Scena->SelectedPicture();
    ASSERT_GE(picture, 0);
    EXPECT_TRUE(
        window.Scena->LegendOf(picture).contains(QStringLiteral("q₁ – pierwszy ładunek [C]")));
    window.Scena->setFocus();
    QTest::keyClick(window.Scena, Qt::Key_F2);
    ASSERT_TRUE(window.Scena->Legend()->isVisible());
    EXPECT_TRUE(window.Scena->Legend()->Lines().contains(
        QStringLiteral("F – siła oddziaływania ładunków [N]")));
    // Esc closes the legend, not the window.
    QTest::keyClick(window.Scena, Qt::Key_Escape);
    EXPECT_FALSE(window.Scena->Legend()->isVisible());
    EXPECT_TRUE(window.isVisible());
    // Nor does it stay behind when the window moves.
    QTest::keyClick(window.Scena, Qt::Key_F2);
    ASSERT_TRUE(window.Scena->Legend()->isVisible());
    window.move(window.pos() + QPoint(30, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Scena->Legend()->isVisible(); }, 1000));
}

TEST_F(FormulaSearch, TheLegendFollowsTheZoom)
{
    window.Menu->SelectEntry(0);
    window.Scena->setFocus();
    QTest::keyClick(window.Scena, Qt::Key_F2);
    ASSERT_TRUE(window.Scena->Legend()->isVisible());
    const int atOne = window.Scena->Legend()->font().pixelSize();
    window.SetScale(200);
    window.Scena->setFocus();
    QTest::keyClick(window.Scena, Qt::Key_F2);
    ASSERT_TRUE(window.Scena->Legend()->isVisible());
    EXPECT_EQ(window.Scena->Legend()->font().pixelSize(), 2 * atOne);
}

TEST_F(FormulaSearch, TheButtonsSearchStaysTheFirstTextMatch)
{
    // "ładunek" names quantities, but the button still finds the first sheet whose text has it.
    window.EdSzukaj->setText(QStringLiteral("ładunek"));
    window.PkSzukajWzoruClick();
    ASSERT_GE(window.Scena->SelLength(), 1);
    EXPECT_EQ(window.Scena->textCursor().selectedText().toLower(), QStringLiteral("ładunek"));
}

TEST_F(FormulaSearch, TableRowsReadAsTheirCellsPartedByADotWithTheirExponentsRaised)
{
    type(QStringLiteral("mikro"));
    ASSERT_GE(results().count(), 1);
    const QString snippet = results().item(0)->data(SearchResultsList::SnippetRole).toString();
    EXPECT_FALSE(snippet.contains(QLatin1Char('\t'))) << snippet.toStdString();
    EXPECT_TRUE(snippet.startsWith(QStringLiteral("10⁻⁶ · mikro · "))) << snippet.toStdString();
}

TEST_F(FormulaSearch, ANewQueryStartsItsListAtTheTop)
{
    type(QStringLiteral("e"));
    ASSERT_GT(results().verticalScrollBar()->maximum(), 0) << "enough rows to scroll";
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_GT(results().verticalScrollBar()->value(), 0);
    type(QStringLiteral("n"));
    EXPECT_EQ(results().verticalScrollBar()->value(), 0);
    EXPECT_EQ(results().currentRow(), -1);
}

TEST_F(FormulaSearch, EveryWayOfShowingAMatchBringsItsTopicIntoTheList)
{
    const std::function<void()> ways[] = {
        [&] { press(Qt::Key_Return); }, // the first Enter
        [&] { window.PkSzukajWzoruClick(); }, // the button's search
        [&] { QTest::keyClick(&window, Qt::Key_F3); },
        [&] {
            press(Qt::Key_Down);
            press(Qt::Key_Return);
        },
        [&] { Q_EMIT results().Chosen(0); }, // a click on the first row
    };
    QListWidgetItem *last = window.Menu->item(window.Menu->count() - 1);
    int way = 0;
    for (const auto &show : ways) {
        SCOPED_TRACE(way++);
        // "termodynamika" is only in the last sheet; the list stands at its top, on the first.
        retype(QStringLiteral("termodynamika"));
        window.Menu->SelectEntry(0);
        window.Menu->scrollToTop();
        ASSERT_FALSE(window.Menu->viewport()->rect().intersects(window.Menu->visualItemRect(last)));
        show();
        EXPECT_EQ(window.Tytul->text(), "Termodynamika");
        EXPECT_TRUE(topicInSight());
    }
}

TEST_F(FormulaSearch, TheMagnifierPutsTheCursorInTheQueryBox)
{
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window.PanelSzukaj->isHidden());
    window.Menu->setFocus();
    const QPoint centre = window.PkSzukaj->rect().center();
    QTest::mouseMove(window.PkSzukaj, centre);
    QTest::mouseClick(window.PkSzukaj, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(window.PanelSzukaj->isVisible());
    EXPECT_TRUE(window.EdSzukaj->hasFocus());
    // Typing goes to the query, not to the list's type-ahead.
    type(QStringLiteral("s"));
    EXPECT_EQ(window.EdSzukaj->text(), "s");
    EXPECT_EQ(window.Tytul->text(), "Elektrostatyka");
    // A second click hides the panel as before.
    QTest::mouseClick(window.PkSzukaj, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(window.PanelSzukaj->isHidden());
}

} // namespace
