// The formula search over the fixture's stores, and once over the built-in sheets.

#include "ModalCatcher.h"
#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "tests/support/CaseName.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs the search through SearchWhile, whose last argument is a hook called while the search is
// under way, or nullptr for none. The search goes through the sheets from the first one, whichever
// is shown, and stops at the first match; a miss leaves list, title and sheet as they were. The
// tests read the outcome from the list's selection, the title and the text selected in the view.
// The hooks click, edit, choose topics or close the window in the middle of a search. The last two
// tests build windows of their own, for a damaged topic and for the built-in sheets.
class Search : public testing::Test
{
protected:
    Search() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Wzornik")); }

    QString selected() const { return window->Scena->textCursor().selectedText(); }
    // Gives -1 unless exactly one entry is selected, so a lost or doubled selection fails the row
    // checks as well.
    int selectedRow() const
    {
        const QList<QListWidgetItem *> items = window->Menu->selectedItems();
        return items.size() == 1 ? window->Menu->row(items.first()) : -1;
    }

    std::unique_ptr<TMenuGL> window = FixtureWindow();
};

struct MatchCase
{
    const char *name;
    const char *query;
    int row; // the topic found
    const char *found; // the text selected in the view
};

// GoogleTest finds this by its name and argument type and uses it in its messages; without it a
// case would be printed as raw bytes.
void PrintTo(const MatchCase &c, std::ostream *out)
{
    *out << '"' << c.query << '"';
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface, not TestWithParam.
class SearchMatches : public Search, public testing::WithParamInterface<MatchCase>
{
};

TEST_P(SearchMatches, ShowsAndSelectsTheFirstOccurrenceInTheFirstSheet)
{
    const MatchCase &c = GetParam();
    window->Menu->setCurrentRow(2); // a later sheet is shown while searching
    SearchWhile(*window, QString::fromUtf8(c.query), nullptr);
    EXPECT_EQ(selectedRow(), c.row);
    EXPECT_EQ(window->Tytul->text(), FixtureTopics()[c.row].name);
    // A sheet may begin with a picture, which takes one character in the text, so the topic's name
    // is looked for at position 0 or 1.
    EXPECT_TRUE(window->Scena->Text().startsWith(FixtureTopics()[c.row].name) ||
                window->Scena->Text().mid(1).startsWith(FixtureTopics()[c.row].name));
    EXPECT_EQ(selected(), QString::fromUtf8(c.found));
    // Both strings are decoded from UTF-8 first: the length counts characters, while a letter such
    // as "ź" takes two bytes in the source.
    EXPECT_EQ(window->Scena->SelLength(), QString::fromUtf8(c.query).length());
    // The search for the expected text is case-sensitive here and yields the first place in the
    // sheet, so a match on a later occurrence fails.
    EXPECT_EQ(window->Scena->SelStart(), window->Scena->Text().indexOf(QString::fromUtf8(c.found)));
    EXPECT_EQ(window->PkSzukajWzoru->text(), "&Szukaj");
}

INSTANTIATE_TEST_SUITE_P(
    Queries, SearchMatches,
    testing::Values(MatchCase {"LowerCase", "prawo coulomba", 0, "Prawo Coulomba"},
                    MatchCase {"UpperCaseDiacritics", "ŹRÓDŁO FALI", 1, "Źródło fali"},
                    MatchCase {"LowerCaseDiacritics", "długość fali", 1, "Długość fali"},
                    MatchCase {"UpperCase", "PRAWO ZAŁAMANIA", 2, "Prawo załamania"},
                    MatchCase {"UpperCaseInTheSheet", "kilo i", 3, "KILO i"}),
    NameCaseByItsName());

// The picture is position 0, "Optyka" takes 1 to 6 and one more character follows, so the match
// starts at 8. Left uncounted, the picture would shift the selection to 7.
TEST_F(Search, PositionCountsThePicturesOfTheShownSheet)
{
    SearchWhile(*window, QStringLiteral("prawo załamania"), nullptr);
    const QString text = window->Scena->Text();
    ASSERT_EQ(text.at(0), QChar(0xFFFC)) << "the fixture's picture is a document position";
    EXPECT_EQ(window->Scena->SelStart(), 8);
    EXPECT_EQ(window->Scena->SelLength(), 15);
}

// The button's search starts from the top each time and does not go on to the next occurrence.
// Another topic is chosen in between, so the second search has to bring the sheet back.
TEST_F(Search, RepeatingASearchLandsOnTheSamePlace)
{
    SearchWhile(*window, QStringLiteral("fali"), nullptr);
    const int start = window->Scena->SelStart();
    EXPECT_EQ(selectedRow(), 1);
    window->Menu->setCurrentRow(3);
    SearchWhile(*window, QStringLiteral("fali"), nullptr);
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(window->Scena->SelStart(), start);
    EXPECT_EQ(selected(), "fali");
}

struct MissCase
{
    const char *name;
    const char *query;
};

void PrintTo(const MissCase &c, std::ostream *out)
{
    *out << '"' << c.query << '"';
}

class SearchMisses : public Search, public testing::WithParamInterface<MissCase>
{
};

// The caption is caught inside the hook, which shows that even the empty query starts a real
// search. An empty query matches nothing, missing diacritics are not forgiven, and two spaces do
// not match one.
TEST_P(SearchMisses, RunThroughAllSheetsAndChangeNothing)
{
    // A topic other than the first is shown, so a search that left its first sheet on display
    // would be noticed.
    window->Menu->setCurrentRow(3);
    const QString shown = window->Scena->Text();
    QString captionDuring;
    SearchWhile(*window, QString::fromUtf8(GetParam().query),
                [&] { captionDuring = window->PkSzukajWzoru->text(); });
    EXPECT_EQ(captionDuring, "&Stop");
    EXPECT_EQ(window->PkSzukajWzoru->text(), "&Szukaj");
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(window->Tytul->text(), "Przedrostki");
    EXPECT_EQ(window->Scena->Text(), shown);
    EXPECT_EQ(window->Scena->SelLength(), 0);
}

INSTANTIATE_TEST_SUITE_P(Queries, SearchMisses,
                         testing::Values(MissCase {"Empty", ""},
                                         MissCase {"WithoutDiacritics", "zrodlo"},
                                         MissCase {"NowhereAtAll", "entropia"},
                                         MissCase {"SpacesCount", "prawo  coulomba"}),
                         NameCaseByItsName());

TEST_F(Search, SecondClickWhileSearchingIsIgnored)
{
    int searchesDone = 0;
    // Change comes once when the old entry loses the selection and once when the new one gains it,
    // so a single match makes two.
    QObject::connect(window->Menu, &ChangeReportingList::Change, [&] { ++searchesDone; });
    QString captionAfterClick;
    SearchWhile(*window, QStringLiteral("mikro"), [&] {
        window->PkSzukajWzoru->click();
        captionAfterClick = window->PkSzukajWzoru->text();
    });
    EXPECT_EQ(captionAfterClick, "&Stop") << "the click started a search of its own";
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(searchesDone, 2) << "one match selected one entry (loss, then gain)";
    EXPECT_EQ(window->PkSzukajWzoru->text(), "&Szukaj");
}

// The query is read from the box again as the search goes on, not copied at the start. The first
// query matches no sheet, so the search is still running when the text changes.
TEST_F(Search, EditedQueryIsSearchedInTheRemainingSheets)
{
    // "Prawo" is in sheets 0, 1 and 2; once the edit lands, sheet 0 has been passed.
    SearchWhile(*window, QStringLiteral("nic takiego"),
                [&] { window->EdSzukaj->setText(QStringLiteral("prawo")); });
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(selected(), "Prawo");
}

// Both actions happen inside one hook and must show at once, though the search has not ended.
// Neither stops it nor moves its place, and the match then replaces what was shown.
TEST_F(Search, ListChoiceAndHelpDuringASearchAreShownUntilTheMatch)
{
    QString titleAfterChoice;
    QString titleAfterHelp;
    SearchWhile(*window, QStringLiteral("kilo"), [&] {
        window->Menu->setCurrentRow(2);
        titleAfterChoice = window->Tytul->text();
        window->PkPomocClick();
        titleAfterHelp = window->Tytul->text();
    });
    EXPECT_EQ(titleAfterChoice, "Optyka");
    EXPECT_EQ(titleAfterHelp, "O programie");
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(window->Tytul->text(), "Przedrostki");
    EXPECT_EQ(selected(), "KILO");
}

// The hook hides the panel and closes the window while the search is running. The window object
// belongs to the fixture and outlives close(), so its list, sheet and caption can still be read
// afterwards.
TEST_F(Search, HidingThePanelOrClosingTheWindowLetsTheSearchFinish)
{
    window->ShowCentred();
    window->PkSzukajClick();
    SearchWhile(*window, QStringLiteral("kilo"), [&] {
        window->PkSzukajClick();
        window->close();
    });
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(selected(), "KILO");
    EXPECT_EQ(window->PkSzukajWzoru->text(), "&Szukaj");
}

// The About sheet changes the title while entry 0 stays selected. A match in that entry brings no
// change of selection, so the title has to be set without relying on one.
TEST_F(Search, MatchInTheSelectedEntryAfterTheAboutSheetNamesTheTopic)
{
    window->PkPomocClick();
    SearchWhile(*window, QStringLiteral("natężenie"), nullptr);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(window->Tytul->text(), "Elektrostatyka");
    EXPECT_EQ(selected(), "Natężenie");
}

TEST_F(Search, AccessKeyRunsTheSearchOnlyWhileThePanelIsShown)
{
    window->ShowCentred();
    window->activateWindow();
    // Access keys reach the active window, so without this wait the first check could pass merely
    // because the key went nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->EdSzukaj->setText(QStringLiteral("mikro"));
    // A button clicks from its access key a moment later, as if pressed and released.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    // The click would come with a delay, so the test waits before it concludes that none came.
    QTest::qWait(300);
    EXPECT_EQ(selectedRow(), 0) << "the hidden panel's button took its access key";
    window->PkSzukajClick();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    // Polls for up to two seconds, since both the delayed click and the search need the event
    // loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectedRow() == 3; }, 2000));
}

// "załamania" is in sheet 2, so the search meets the damaged sheet 1 first and must end there with
// one message. "coulomba" is in sheet 0 and is found before the damage is reached.
TEST(SearchError, IsReportedAndTheButtonWorksAgain)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Wzornik"));
    const QByteArray form = FixtureFormWithDamagedTopic(FixtureTopics(), 1);
    ASSERT_FALSE(form.isEmpty());
    TMenuGL window(form);
    window.Menu->setCurrentRow(3);
    // Has to exist before the search starts, as a message box would otherwise wait for someone to
    // close it.
    ModalCatcher boxes;
    SearchWhile(window, QStringLiteral("załamania"), nullptr);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, "Wzornik");
    EXPECT_FALSE(boxes.text.isEmpty());
    EXPECT_EQ(window.PkSzukajWzoru->text(), "&Szukaj");
    EXPECT_EQ(window.Tytul->text(), "Przedrostki") << "the shown sheet stays";

    SearchWhile(window, QStringLiteral("coulomba"), nullptr);
    EXPECT_EQ(window.Tytul->text(), "Elektrostatyka");
}

// Built without a form argument, the window uses the built-in sheets. The match is lowered before
// comparing because its case is the sheet's, not the query's.
TEST(SearchBuiltIn, MikroFindsThePrefixes)
{
    TMenuGL window;
    SearchWhile(window, QStringLiteral("mikro"), nullptr);
    EXPECT_EQ(window.Tytul->text(), "Przedrostki");
    EXPECT_EQ(window.Scena->textCursor().selectedText().toLower(), "mikro");
    EXPECT_EQ(window.PkSzukajWzoru->text(), "&Szukaj");
}

} // namespace
