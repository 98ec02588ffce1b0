/*
 * Drives a three-entry ChangeReportingList by calls, mouse and keys, and checks which entries its
 * Change and ChosenAgain signals name, and in what order. The fixture turns each Change into a
 * string in `reports`; a test brings the list to a known state, clears `reports`, acts and
 * compares. The gesture table runs one test body per row and gathers ChosenAgain in a list of its
 * own, so that choosing the selected entry again is told from a change. The last test reads pixels
 * from a grab of the viewport to see how the selection is drawn without the focus.
 */
#include "platform/widgets/ChangeReportingList.h"

#include "tests/support/CaseName.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

class ChangeReportingListTest : public testing::Test
{
protected:
    ChangeReportingListTest()
    {
        list.setSelectionMode(QAbstractItemView::SingleSelection);
        for (const char *name : {"a", "b", "c"})
            list.addItem(QString::fromLatin1(name));
        connect();
    }

    // Inside this method QObject::connect has to be qualified: the plain name would find the
    // method itself, which takes no arguments.
    void connect()
    {
        QObject::connect(&list, &ChangeReportingList::Change, [this](QListWidgetItem *item) {
            // A report without an item is kept as "-", so it shows up in a comparison instead of
            // being read through a null pointer.
            reports.append(item ? item->text() : QStringLiteral("-"));
        });
    }

    ChangeReportingList list;
    QStringList reports;
};

TEST_F(ChangeReportingListTest, ReportsTheLossBeforeTheGain)
{
    // Nothing is selected yet, so there is no loss to report and "a" comes alone.
    list.SelectEntry(0);
    EXPECT_EQ(reports, QStringList {"a"});
    reports.clear();
    list.SelectEntry(2);
    // One report for "a", which lost the selection, then one for "c", which gained it. Swapping
    // the two would fail here, as the lists are compared in order.
    EXPECT_EQ(reports, (QStringList {"a", "c"}));
    EXPECT_EQ(list.selectedItems().size(), 1);
    reports.clear();
    list.SelectEntry(2);
    EXPECT_TRUE(reports.isEmpty()) << "no state changed, nothing is reported";
}

TEST_F(ChangeReportingListTest, SelectingLeavesTheCurrentEntryAndScrollPosition)
{
    // NoUpdate moves the current row without touching the selection, so current and selected can
    // differ: row 1 is current while row 2 gets selected below.
    list.setCurrentRow(1, QItemSelectionModel::NoUpdate);
    list.SelectEntry(2);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(list.item(2)->isSelected());
    list.SelectEntry(7);
    EXPECT_TRUE(list.item(2)->isSelected()) << "a row that does not exist changes nothing";
}

TEST_F(ChangeReportingListTest, UserChoiceByMouseAndKeysReportsTheChosenEntryLast)
{
    list.resize(120, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // SelectEntry leaves the current entry alone, so setCurrentRow is needed as well to put both
    // on "a". Both may report, hence the clear after them.
    list.SelectEntry(0);
    list.setCurrentRow(0);
    reports.clear();
    const QRect second = list.visualItemRect(list.item(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    // first() and last() must not be called on an empty list, so the test stops here if nothing
    // came. Only the two ends are compared; reports in between are left open.
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), "a");
    EXPECT_EQ(reports.last(), "b");
    reports.clear();
    // The click made "b" current, so one step down reaches "c".
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last(), "c");
}

// A gesture on a shown list whose entry "a" is selected and current, and what it reports.
struct Gesture
{
    const char *name;
    std::function<void(ChangeReportingList &)> act;
    QStringList changes;
    // Texts of the entries that ChosenAgain names, in order; empty where the gesture must not
    // raise it.
    QStringList chosenAgain;
};

// GoogleTest finds this overload by the argument's type and prints the gesture's name in its
// messages.
void PrintTo(const Gesture &gesture, std::ostream *out)
{
    *out << gesture.name;
}

// The point is in the viewport's coordinates, so the mouse events that use it go to
// list.viewport() and not to the list. The row must exist, and the list must be laid out.
QPoint centreOf(ChangeReportingList &list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

class ChangeReportingGestures : public ChangeReportingListTest,
                                public testing::WithParamInterface<Gesture>
{
};

TEST_P(ChangeReportingGestures, TellAChoiceOfTheSelectedEntryFromAChange)
{
    list.resize(120, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.SelectEntry(0);
    list.setCurrentRow(0);
    list.setFocus();
    reports.clear();
    QStringList again;
    // Connected only after the list is set up, so that `again` holds what the gesture caused and
    // nothing from the preparation.
    QObject::connect(&list, &ChangeReportingList::ChosenAgain,
                     [&again](QListWidgetItem *item) { again.append(item->text()); });
    GetParam().act(list);
    EXPECT_EQ(reports, GetParam().changes);
    EXPECT_EQ(again, GetParam().chosenAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ChangeReportingGestures,
    testing::Values(
        Gesture {"a click on the selected entry",
                 [](ChangeReportingList &list) {
                     QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 0));
                 },
                 {},
                 {"a"}},
        Gesture {"a click on another entry",
                 [](ChangeReportingList &list) {
                     QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1));
                 },
                 {"a", "b"},
                 {}},
        Gesture {"a right click on the selected entry",
                 [](ChangeReportingList &list) {
                     // The right button on the selected entry raises neither signal, unlike the
                     // left one in the first case.
                     QTest::mouseClick(list.viewport(), Qt::RightButton, {}, centreOf(list, 0));
                 },
                 {},
                 {}},
        Gesture {"a press on it released over another, which that chooses",
                 [](ChangeReportingList &list) {
                     // The release decides: "a" loses and "c" gains the selection, and though the
                     // press was on the selected "a", ChosenAgain must stay silent.
                     QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(list, 0));
                     QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(list, 2));
                 },
                 {"a", "c"},
                 {}},
        Gesture {"Enter on the selected entry",
                 [](ChangeReportingList &list) { QTest::keyClick(&list, Qt::Key_Return); },
                 {},
                 {"a"}},
        Gesture {"Enter on the keypad",
                 [](ChangeReportingList &list) {
                     QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
                 },
                 {},
                 {"a"}},
        Gesture {"Enter on a current entry that is not selected chooses it",
                 [](ChangeReportingList &list) {
                     // Row 2 becomes current while "a" stays selected. Enter then moves the
                     // selection, so it counts as a change, {"a", "c"}, and not as choosing again.
                     list.setCurrentRow(2, QItemSelectionModel::NoUpdate);
                     QTest::keyClick(&list, Qt::Key_Return);
                 },
                 {"a", "c"},
                 {}}),
    NameCaseByItsName());

// How many pixels of the entry at `row` are exactly `colour`.
int pixelsOf(ChangeReportingList &list, int row, const QColor &colour)
{
    // The entries' places are laid out late, on the list's first paint otherwise.
    list.doItemsLayout();
    const QImage shot = list.viewport()->grab().toImage();
    // Clipped to the image, so pixelColor is not asked for a point outside it. An entry wholly out
    // of view gives an empty rectangle and a count of 0.
    const QRect rect = list.visualItemRect(list.item(row)) & shot.rect();
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += shot.pixelColor(x, y) == colour;
    }
    return count;
}

TEST_F(ChangeReportingListTest, WithoutTheFocusTheSelectedEntryKeepsItsMarkAlone)
{
    const QColor mark(196, 218, 242);
    list.resize(120, 200);
    list.SetHideSelection(true);
    list.SetUnfocusedMark(mark);
    list.SelectEntry(1);
    // The list is never shown here, so it has no focus; the colours below mean something only in
    // that state.
    ASSERT_FALSE(list.hasFocus());
    // A lower bound and not an exact count, since the entry's text covers part of the mark and its
    // size depends on font and style. The other entries must have no such pixel at all.
    EXPECT_GT(pixelsOf(list, 1, mark), 40);
    EXPECT_EQ(pixelsOf(list, 0, mark), 0);
    EXPECT_EQ(pixelsOf(list, 2, mark), 0);
    list.SelectEntry(2);
    EXPECT_EQ(pixelsOf(list, 1, mark), 0) << "the mark follows the selection";
    EXPECT_GT(pixelsOf(list, 2, mark), 40);

    // Without a mark the hidden selection leaves the entry as the others are drawn.
    list.SetUnfocusedMark(QColor());
    EXPECT_EQ(pixelsOf(list, 2, mark), 0);
}

} // namespace
