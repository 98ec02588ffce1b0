// The first sheet unpacked and read on a thread of its own, in every way that can end.

#include "window/FirstSheetAhead.h"

#include "WindowTestSupport.h"
#include "book/StoreBook.h"
#include "platform/richview/RichTextView.h"
#include "store/Dane.h"
#include "store/DaneForm.h"
#include "tests/support/CaseName.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>
#include <memory>

namespace {

#ifdef Q_OS_WIN
constexpr bool ReadsAhead = false; // only unpacked ahead there (FirstSheetAhead.cpp)
#else
constexpr bool ReadsAhead = true;
#endif

struct Stores
{
    TDane topics;
    TDane about;
    explicit Stores(const QByteArray &form)
    {
        ReadStoresFromForm(form,
                           {{QStringLiteral("Dane"), &topics}, {QStringLiteral("Dane2"), &about}});
    }
};

QByteArray goodForm()
{
    return FixtureForm(FixtureTopics(), RtfDocument(QStringLiteral("O programie")));
}

TEST(FirstSheetAhead, ReadsTheFirstTopicAsTheViewReadsItAndLaysNothingOut)
{
    Stores stores(goodForm());
    RichTextView view;
    std::optional<RichTextView::ReadAhead> read;
    {
        FirstSheetAhead ahead(stores.topics);
        ahead.readFor(view);
        read = ahead.take();
    }
#ifdef Q_OS_WIN
    // Only unpacked ahead there (FirstSheetAhead.cpp).
    EXPECT_FALSE(read.has_value());
    EXPECT_FALSE(ItemBytes(*stores.topics.ItemByIndex(0)).isEmpty());
    return;
#endif
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bytes, ItemBytes(*stores.topics.ItemByIndex(0)));
    EXPECT_TRUE(read->settings == view.readSettings());
    ASSERT_TRUE(read->document);
    EXPECT_EQ(read->document->thread(), QThread::currentThread());
    EXPECT_TRUE(read->document->toPlainText().contains(FixtureTopics().front().name));
    // The layout, and with it every font, is the view's thread's work.
    EXPECT_EQ(read->document->findChild<QAbstractTextDocumentLayout *>(), nullptr);
}

// Every other way ends with nothing read and nothing waiting: no view ever made (the window's
// creation failed first), a first topic that cannot be unpacked, a view made but the result
// never taken. The stores are whole and usable afterwards.
struct EndCase
{
    const char *name;
    bool damagedFirstTopic;
    bool viewMade;
    bool taken;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
    *out << c.name;
}

class FirstSheetAheadEnds : public testing::TestWithParam<EndCase>
{
};

TEST_P(FirstSheetAheadEnds, WithNothingReadAndTheStoresUsable)
{
    const EndCase &c = GetParam();
    Stores stores(c.damagedFirstTopic ? FixtureFormWithDamagedTopic(FixtureTopics(), 0)
                                      : goodForm());
    {
        RichTextView view;
        FirstSheetAhead ahead(stores.topics);
        if (c.viewMade)
            ahead.readFor(view);
        if (c.taken)
            EXPECT_EQ(ahead.take().has_value(), ReadsAhead && !c.damagedFirstTopic && c.viewMade);
    }
    EXPECT_EQ(stores.topics.StoredItems()->Count(), FixtureTopics().size());
    if (c.damagedFirstTopic)
        EXPECT_ANY_THROW(ItemBytes(*stores.topics.ItemByIndex(0)));
    else
        EXPECT_FALSE(ItemBytes(*stores.topics.ItemByIndex(0)).isEmpty());
    EXPECT_FALSE(ItemBytes(*stores.topics.ItemByIndex(1)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstSheetAheadEnds,
                         testing::Values(EndCase {"NoViewMade", false, false, true},
                                         EndCase {"NoViewMadeNorTaken", false, false, false},
                                         EndCase {"DamagedFirstTopic", true, true, true},
                                         EndCase {"NeverTaken", false, true, false}),
                         NameCaseByItsName());

} // namespace
