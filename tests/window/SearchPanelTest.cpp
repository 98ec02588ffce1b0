// The search panel's additions beside the step-by-step search: the results as you type, Enter,
// F3 and Shift+F3 through the occurrences, the status, the mark, and the panel's own Esc.

#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "window/FormScale.h"
#include "window/FormTable.h"
#include "window/SearchController.h"
#include "window/SearchResultsList.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <gtest/gtest.h>

namespace {

class SearchPanel : public testing::Test
{
protected:
    void SetUp() override
    {
        window->ShowCentred();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(window->EdSzukaj->hasFocus());
    }

    // Typed key by key, Polish letters included, as a keyboard layout would send them.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window->EdSzukaj, Qt::Key_unknown, QString(c), {});
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window->EdSzukaj, key, modifiers);
    }
    SearchResultsList &results() const { return *window->Search().ResultsList(); }
    QString status() const { return window->StanSzukania->text(); }
    // The marked text of the sheet, apart from its selection.
    QString marked() const
    {
        const QList<QTextEdit::ExtraSelection> marks = window->Scena->extraSelections();
        return marks.size() == 1 ? marks.first().cursor.selectedText() : QString();
    }

    std::unique_ptr<TMenuGL> window = FixtureWindow();
};

TEST_F(SearchPanel, TypingListsEveryHeadingWithItsOccurrencesAcrossTheSheets)
{
    type(QStringLiteral("fali"));
    ASSERT_TRUE(results().isVisible());
    // Fale holds two under its one heading, Optyka one: a row each; nothing is shown yet.
    ASSERT_EQ(results().count(), 2);
    EXPECT_EQ(results().item(0)->text(), QStringLiteral("Źródło fali · Fale (2 wystąpienia)"));
    EXPECT_EQ(results().item(0)->data(SearchResultsList::CountRole).toInt(), 2);
    EXPECT_TRUE(results().item(1)->text().contains(QStringLiteral("Optyka")));
    EXPECT_EQ(window->Search().Results().size(), 3u)
        << "the steps still go occurrence by occurrence";
    EXPECT_EQ(status(), QString());
    EXPECT_FALSE(window->EdSzukaj->palette().color(QPalette::Base) == QColor(255, 214, 214));

    type(QStringLiteral("xyz"));
    ASSERT_EQ(results().count(), 1);
    EXPECT_EQ(results().item(0)->text(), "Nie znaleziono");
    EXPECT_EQ(window->EdSzukaj->palette().color(QPalette::Base), QColor(255, 214, 214));
}

TEST_F(SearchPanel, QueriesWithoutDiacriticsFollowTheExactOnesUnderAHeaderOfTheirOwn)
{
    type(QStringLiteral("dlugosc"));
    // The section's header, then the two rows, whose texts are whole: no suffix cuts them.
    ASSERT_EQ(results().count(), 3);
    EXPECT_EQ(results().item(0)->text(), QStringLiteral("Bez polskich znaków"));
    EXPECT_EQ(results().item(0)->flags() & Qt::ItemIsSelectable, Qt::NoItemFlags);
    EXPECT_EQ(results().item(1)->text(), QStringLiteral("Długość fali · Fale"));
    for (int row = 1; row < results().count(); ++row)
        EXPECT_FALSE(results().item(row)->data(SearchResultsList::ExactRole).toBool());
    // The step-by-step search, diacritics exact, finds nothing; Enter shows the first result.
    press(Qt::Key_Return);
    EXPECT_EQ(window->Tytul->text(), "Fale");
    EXPECT_EQ(marked(), QStringLiteral("Długość"));
    EXPECT_EQ(status(), "1 z 2");
}

TEST_F(SearchPanel, EnterSearchesThenStepsAndF3WrapsRound)
{
    type(QStringLiteral("fali"));
    press(Qt::Key_Return);
    // The first Enter is the search proper: the first sheet, the text selected and marked.
    EXPECT_EQ(window->Tytul->text(), "Fale");
    EXPECT_EQ(window->Scena->textCursor().selectedText(), "fali");
    EXPECT_EQ(status(), "1 z 3");
    EXPECT_EQ(marked(), "fali");
    press(Qt::Key_Return);
    EXPECT_EQ(status(), "2 z 3");
    QTest::keyClick(window.get(), Qt::Key_F3);
    EXPECT_EQ(status(), "3 z 3");
    EXPECT_EQ(window->Tytul->text(), "Optyka");
    ASSERT_EQ(window->Menu->selectedItems().size(), 1);
    EXPECT_EQ(window->Menu->selectedItems().first()->text(), "Optyka");
    QTest::keyClick(window.get(), Qt::Key_F3);
    EXPECT_EQ(status(), "1 z 3") << "after the last, the first";
    QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(status(), "3 z 3") << "before the first, the last";
    EXPECT_EQ(marked(), "fali");
    EXPECT_TRUE(window->EdSzukaj->hasFocus()) << "the steps leave the focus in the query box";
}

TEST_F(SearchPanel, DownAndEnterShowTheChosenOccurrence)
{
    type(QStringLiteral("prawo"));
    ASSERT_EQ(results().count(), 3); // Coulomba twice, załamania once
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(status(), "2 z 3");
    EXPECT_EQ(window->Tytul->text(), "Fale");
    // A click on a row shows it too (its first result).
    Q_EMIT results().Chosen(results().FirstResultOf(2));
    EXPECT_EQ(window->Tytul->text(), "Optyka");
    EXPECT_EQ(marked(), "Prawo");
}

TEST_F(SearchPanel, TheMarkIsDrawnWhileTheQueryBoxKeepsTheFocus)
{
    type(QStringLiteral("Długość"));
    press(Qt::Key_Return);
    ASSERT_TRUE(window->EdSzukaj->hasFocus());
    const QImage shown = window->Scena->viewport()->grab().toImage();
    int markPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            markPixels += shown.pixelColor(x, y) == QColor(255, 230, 80);
    EXPECT_GT(markPixels, 50);
}

TEST_F(SearchPanel, EscClosesTheListThenThePanelAndNeverTheProgram)
{
    type(QStringLiteral("fali"));
    ASSERT_TRUE(results().isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(results().isVisible());
    EXPECT_TRUE(window->PanelSzukaj->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->PanelSzukaj->isVisible());
    EXPECT_TRUE(window->isVisible());
    // Out of the panel, Esc closes the window as before.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SearchPanel, TheListGoesWhenTheQueryBoxLosesTheFocus)
{
    type(QStringLiteral("fali"));
    ASSERT_TRUE(results().isVisible());
    window->Menu->setFocus();
    EXPECT_FALSE(results().isVisible());
    // Typing again brings it back.
    window->EdSzukaj->setFocus();
    type(QStringLiteral("x"));
    EXPECT_TRUE(results().isVisible());
}

TEST_F(SearchPanel, EscOnThePanelsButtonHidesThePanelNotTheWindow)
{
    window->PkSzukajWzoru->setFocus();
    ASSERT_TRUE(window->PkSzukajWzoru->hasFocus());
    QTest::keyClick(window->PkSzukajWzoru, Qt::Key_Escape);
    EXPECT_FALSE(window->PanelSzukaj->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SearchPanel, ControlQStillQuitsFromTheQueryBox)
{
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SearchPanel, DownSkipsTheSectionHeaders)
{
    type(QStringLiteral("dlugosc"));
    press(Qt::Key_Down);
    EXPECT_EQ(results().currentRow(), 1) << "the header cannot be chosen";
    press(Qt::Key_Up);
    EXPECT_EQ(results().currentRow(), 1);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(window->Tytul->text(), "Optyka");
}

TEST_F(SearchPanel, TheMarkGoesWhenThePanelClosesOrNothingIsFound)
{
    type(QStringLiteral("fali"));
    press(Qt::Key_Return);
    ASSERT_EQ(marked(), "fali");
    type(QStringLiteral("xyz"));
    EXPECT_EQ(marked(), QString()) << "nothing found";

    window->EdSzukaj->clear();
    type(QStringLiteral("fali"));
    press(Qt::Key_Return);
    ASSERT_EQ(marked(), "fali");
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    ASSERT_FALSE(window->PanelSzukaj->isVisible());
    EXPECT_EQ(marked(), QString()) << "the panel closed";

    // The button's search that finds nothing leaves no mark either.
    window->SearchCommand();
    window->EdSzukaj->setText(QStringLiteral("fali"));
    window->PkSzukajWzoruClick();
    ASSERT_EQ(marked(), "fali");
    window->EdSzukaj->setText(QStringLiteral("nigdzie"));
    window->PkSzukajWzoruClick();
    EXPECT_EQ(marked(), QString());
}

TEST_F(SearchPanel, TheListNeverCoversTheTitleAndStaysOnTheScreen)
{
    const auto global = [](const QWidget *widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    const QRect screen = window->screen()->availableGeometry();
    // Centred, and then with the window at the screen's bottom, where there is no room below.
    for (const int bottomGap : {-1, 0}) {
        SCOPED_TRACE(bottomGap);
        if (bottomGap == 0) {
            window->move(window->x(), screen.bottom() + 1 - window->height());
            QTest::qWait(20);
        }
        window->EdSzukaj->clear();
        type(QStringLiteral("a"));
        ASSERT_TRUE(results().isVisible());
        const QRect list = results().geometry();
        EXPECT_FALSE(list.intersects(global(window->Tytul)));
        EXPECT_FALSE(list.intersects(global(window->PanelSzukaj)));
        EXPECT_TRUE(screen.contains(list));
        if (bottomGap == 0)
            EXPECT_LE(list.bottom(), global(window->PanelSzukaj).top());
        else
            EXPECT_GT(list.top(), global(window->Tytul).bottom());
    }
}

TEST_F(SearchPanel, TheButtonSearchOpensNoListAndKeepsItsCaption)
{
    window->EdSzukaj->setText(QStringLiteral("fali"));
    window->PkSzukajWzoru->click();
    EXPECT_FALSE(results().isVisible());
    EXPECT_EQ(window->PkSzukajWzoru->text(), "&Szukaj");
    EXPECT_EQ(marked(), "fali");
    // Another topic drops the mark with its sheet.
    window->Menu->SelectEntry(3);
    EXPECT_EQ(marked(), QString());
}

} // namespace

namespace {

// A style whose own selection is pale, as the Windows style's is: it paints a chosen row white.
class PaleSelectionStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelItemViewItem && (option->state & State_Selected)) {
            painter->fillRect(option->rect, Qt::white);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// The list with one row, "Prawo Coulomba" (its first five letters the match), chosen, under
// these Highlight and HighlightedText colours: the list as it draws itself.
QImage chosenRowShot(SearchResultsList &list, const QColor &highlight,
                     const QColor &highlightedText)
{
    QPalette palette = list.palette();
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    list.setPalette(palette);
    list.AddRow(QStringLiteral("Prawo Coulomba"), 0, 5, QStringLiteral("Elektrostatyka"), true, 1,
                0);
    list.resize(300, 60);
    list.setCurrentRow(0);
    return list.grab().toImage();
}

// The chosen row is written in HighlightedText, so it stands on Highlight whatever the style
// draws for a selection.
TEST(SearchResultsRows, TheChosenRowStandsOnTheHighlightItsTextIsWrittenFor)
{
    SearchResultsList list(nullptr);
    PaleSelectionStyle style;
    list.setStyle(&style);
    const QImage shot = chosenRowShot(list, QColor(0, 0, 128), Qt::white);
    const QRect row = list.visualItemRect(list.item(0));
    // Far right on the row, past its text.
    const QPoint probe = list.viewport()->mapTo(&list, QPoint(row.right() - 3, row.center().y()));
    EXPECT_EQ(shot.pixelColor(probe * shot.devicePixelRatio()), QColor(0, 0, 128));
}

// The results list's scroll bar grows with the window's zoom, as wide as the sheet's and the
// topic list's.
TEST(SearchResultsRows, TheScrollBarIsAsWideAsTheWindowsAtEveryScale)
{
    SearchResultsList list(nullptr);
    for (int i = 0; i < 40; ++i)
        list.AddRow(QStringLiteral("Siła"), 0, 4, QStringLiteral("Dynamika"), true, 1, i);
    const QRect avoid(QPoint(10, 10), QSize(300, 40));
    for (const qreal scale : {1.0, 2.0, 3.0, 1.5}) {
        list.OpenBeside(avoid, scale);
        QCoreApplication::processEvents();
        ASSERT_TRUE(list.verticalScrollBar()->isVisible()) << "at " << scale;
        EXPECT_EQ(list.verticalScrollBar()->width(), Form::Scaled(Form::ScrollBarWidth, scale))
            << "at " << scale;
    }
}

// The chosen row's text reads on the Highlight drawn at 4.5:1 at least, the palette's
// HighlightedText where it does; Wine's white on its light blue reads at 3:1 only.
struct HighlightCase
{
    const char *name;
    QColor highlight;
    QColor highlightedText;
    bool keepsTheText;
};

void PrintTo(const HighlightCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string highlightCaseName(const ::testing::TestParamInfo<HighlightCase> &info)
{
    return info.param.name;
}

class ChosenRowText : public ::testing::TestWithParam<HighlightCase>
{
};

TEST_P(ChosenRowText, ReadsOnTheHighlightDrawn)
{
    const HighlightCase &c = GetParam();
    SearchResultsList list(nullptr);
    const QImage shot = chosenRowShot(list, c.highlight, c.highlightedText);
    const QRect row = list.visualItemRect(list.item(0));
    // The text after the match's mark: the pixel of the row that differs most from the
    // Highlight in luminance.
    const QRect area(list.viewport()->mapTo(&list, row.topLeft()) * shot.devicePixelRatio(),
                     row.size() * shot.devicePixelRatio());
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
            0.0722 * linear(colour.blueF());
    };
    const double background = luminance(c.highlight);
    QColor text = c.highlight;
    // Past the mark of the match ("Prawo" on its own yellow): the rest of the row.
    const int markEnd = area.left() + area.width() / 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = markEnd; x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (std::abs(luminance(pixel) - background) > std::abs(luminance(text) - background))
                text = pixel;
        }
    }
    const double darker = std::min(luminance(text), background);
    const double lighter = std::max(luminance(text), background);
    EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << "text " << text.name().toStdString();
    if (c.keepsTheText) {
        EXPECT_EQ(text, c.highlightedText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, ChosenRowText,
    ::testing::Values(
        HighlightCase {"NavyUnderWhite", QColor(0, 0, 128), Qt::white, true},
        HighlightCase {"WinesLightBlueUnderWhite", QColor(48, 150, 250), Qt::white, false},
        HighlightCase {"PaleBlueUnderWhite", QColor(204, 232, 255), Qt::white, false},
        HighlightCase {"DarkBlueUnderNavy", QColor(0, 60, 160), QColor(0, 0, 96), false}),
    highlightCaseName);

} // namespace
