#include "platform/widgets/ChangeReportingList.h"

#include <QSignalSpy>
#include <QTest>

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

    void connect()
    {
        QObject::connect(&list, &ChangeReportingList::Change, [this](QListWidgetItem *item) {
            reports.append(item ? item->text() : QStringLiteral("-"));
        });
    }

    ChangeReportingList list;
    QStringList reports;
};

TEST_F(ChangeReportingListTest, ReportsTheLossBeforeTheGain)
{
    list.SelectEntry(0);
    EXPECT_EQ(reports, QStringList {"a"});
    reports.clear();
    list.SelectEntry(2);
    EXPECT_EQ(reports, (QStringList {"a", "c"}));
    EXPECT_EQ(list.selectedItems().size(), 1);
    reports.clear();
    list.SelectEntry(2);
    EXPECT_TRUE(reports.isEmpty()) << "no state changed, nothing is reported";
}

TEST_F(ChangeReportingListTest, SelectingLeavesTheCurrentEntryAndScrollPosition)
{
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
    list.SelectEntry(0);
    list.setCurrentRow(0);
    reports.clear();
    const QRect second = list.visualItemRect(list.item(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), "a");
    EXPECT_EQ(reports.last(), "b");
    reports.clear();
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last(), "c");
}

} // namespace
