// The store: lookup by position and by name, totals and their ratio text, default naming,
// replacing the whole collection, and release order.
#include "StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The tests find topics by position: 0, 8, 14 and 16 are written out below, and 17 is the first
// index past the end. Adding or moving a name means changing those numbers too.
const QStringList Topics = {"Elektrostatyka",     "Fale",
                            "Fizyka współczesna", "Grawitacja",
                            "Hydrostatyka",       "Optyka",
                            "Pole magnetyczne",   "Prąd przemienny",
                            "Prąd stały",         "Przedrostki",
                            "Ruch drgający",      "Ruch obrotowy",
                            "Ruch po okręgu",     "Ruch prostoliniowy",
                            "Sprężystość",        "Stałe fizyczne",
                            "Termodynamika"};

// Restores the default locale after a test that sets it.
class LocaleGuard
{
public:
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    // Takes the default locale as it is before the constructor's body replaces it, because members
    // are initialised first. Assigning it inside the body after setDefault would save the new
    // locale instead.
    QLocale m_saved = QLocale();
};

// A store with one document for each topic, in the order of the list. The documents run from 100
// letters "a" to 1700 letters "q", so they differ in both length and content.
class TopicStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < Topics.size(); ++i)
            addDocument(store, Topics[i], QByteArray(100 * (i + 1), char('a' + i)));
    }
    TDane store {QStringLiteral("Dane")};
};

// The two ends behave differently: an index past the last item gives null, so callers have to
// check the result, while a negative one throws.
TEST_F(TopicStore, ItemByIndex)
{
    EXPECT_EQ(store.ItemByIndex(0)->Name(), QStringLiteral("Elektrostatyka"));
    EXPECT_EQ(store.ItemByIndex(16)->Name(), QStringLiteral("Termodynamika"));
    EXPECT_EQ(store.ItemByIndex(17), nullptr);
    EXPECT_EQ(store.ItemByIndex(100), nullptr);
    EXPECT_THAT([&] { store.ItemByIndex(-1); },
                ThrowsMessage<EListError>(StrEq("List index out of bounds (-1)")));
}

TEST_F(TopicStore, ItemByNameIgnoresLetterCaseUnderEveryLocale)
{
    for (const QLocale &locale : {QLocale(QLocale::Polish, QLocale::Poland), QLocale::c(),
                                  QLocale(QLocale::Turkish, QLocale::Turkey)}) {
        const LocaleGuard guard(locale);
        SCOPED_TRACE(qPrintable(locale.name()));
        for (const char *asked : {"Elektrostatyka", "ELEKTROSTATYKA", "eLeKtRoStAtYkA"})
            EXPECT_EQ(store.ItemByName(QString::fromUtf8(asked)), store.ItemByIndex(0));
        EXPECT_EQ(store.ItemByName(QStringLiteral("SPRĘŻYSTOŚĆ")), store.ItemByIndex(14));
        EXPECT_EQ(store.ItemByName(QStringLiteral("prąd stały")), store.ItemByIndex(8));
        EXPECT_EQ(store.ItemByName(QStringLiteral("Info")), nullptr);
        EXPECT_EQ(store.ItemByName(QString()), nullptr);
    }
}

TEST_F(TopicStore, TotalsFollowUnpacking)
{
    const LocaleGuard polish(QLocale(QLocale::Polish, QLocale::Poland));
    qint32 original = 0;
    qint32 packed = 0;
    // Adds up the items by hand, so that the store's totals are compared with figures it did not
    // work out itself.
    for (int i = 0; i < 17; ++i) {
        original += store.ItemByIndex(i)->FileSize();
        packed += store.ItemByIndex(i)->Size();
    }
    EXPECT_EQ(store.OriginalSize(), original);
    EXPECT_EQ(store.Size(), packed);
    EXPECT_EQ(store.Ratio(), RatioText(packed, original));

    // Unpacking makes each item's Size equal to its FileSize, so the two totals meet at 100 * (1 +
    // 2 + ... + 17) = 15300, and the original size does not move.
    for (int i = 0; i < 17; ++i)
        store.ItemByIndex(i)->DataStream();
    EXPECT_EQ(store.Size(), store.OriginalSize());
    EXPECT_EQ(store.OriginalSize(), original);
    EXPECT_EQ(store.Ratio(), QStringLiteral("100,00%"));
    EXPECT_EQ(store.ItemByIndex(3)->Ratio(), QStringLiteral("100,00%"));

    // Outside loading these setters have no effect, as the totals are derived from the items.
    store.SetOriginalSize(1);
    store.SetSize(1);
    store.SetRatio(QStringLiteral("1%"));
    EXPECT_EQ(store.OriginalSize(), original);
    EXPECT_EQ(store.Size(), original);
    EXPECT_EQ(store.Ratio(), QStringLiteral("100,00%"));
}

// With nothing stored the ratio has no original size to divide by and is the bare "100%". A store
// whose sizes are equal but not zero shows "100.00%" instead, with the separator of the locale.
TEST(Dane, EmptyStore)
{
    const TDane store;
    EXPECT_EQ(store.Size(), 0);
    EXPECT_EQ(store.OriginalSize(), 0);
    EXPECT_EQ(store.Ratio(), QStringLiteral("100%"));
    EXPECT_EQ(store.ItemByIndex(0), nullptr);
    EXPECT_FALSE(store.IsLoading());
}

// The figures of the content set, under a comma and a point locale.
TEST(Dane, RatioTextUnderCommaAndPointLocales)
{
    struct Case
    {
        qint64 size, original;
        const char *comma, *point;
    };
    // The text is size * 100 / original with two decimals: 341 of 884 is 38.574 and shows as
    // 38.57. A ratio above 100% is written out as it is, and an original size of 0 gives "100%"
    // without decimals.
    const Case cases[] = {
        {25361, 1078363, "2,35%", "2.35%"},
        {341, 884, "38,57%", "38.57%"},
        {356821, 14265908, "2,50%", "2.50%"},
        {8846, 42714, "20,71%", "20.71%"},
        {884, 884, "100,00%", "100.00%"},
        {15, 3, "500,00%", "500.00%"},
        {12345678, 1, "1234567800,00%", "1234567800.00%"}, // no thousands separator
        {5, 0, "100%", "100%"},
    };
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Case &c : cases) {
        EXPECT_EQ(RatioText(c.size, c.original, polish), QString::fromLatin1(c.comma));
        EXPECT_EQ(RatioText(c.size, c.original, english), QString::fromLatin1(c.point));
    }
    // An item's and a store's text follow the default locale.
    TDane store;
    TDaneItem *item = addDocument(store, QStringLiteral("x"), QByteArray(1000, 'q'));
    {
        const LocaleGuard guard(polish);
        EXPECT_TRUE(item->Ratio().contains(u','));
        // With a single item the store's totals are that item's figures, so the two texts must be
        // the same.
        EXPECT_EQ(store.Ratio(), item->Ratio());
    }
    {
        const LocaleGuard guard(english);
        EXPECT_TRUE(item->Ratio().contains(u'.'));
    }
}

TEST(Dane, DefaultNamesTakeTheFirstFreeNumber)
{
    TDane store;
    TDaneItems &items = *store.StoredItems();
    for (const char *expected : {"DaneItem1", "DaneItem2", "DaneItem3"})
        EXPECT_EQ(items.Add()->Name(), QString::fromLatin1(expected));

    struct Case
    {
        QStringList present;
        const char *next;
    };
    // The smallest unused number is taken, not the count plus one: with 1 and 3 present the next
    // is 2. "DaneItem01" and "DaneItem 1" do not occupy number 1, since the whole text is compared
    // and not the number in it.
    const Case cases[] = {
        {{"DaneItem1", "DaneItem3"}, "DaneItem2"},
        {{"daneitem1"}, "DaneItem2"}, // ASCII case is folded
        {{"DANEITEM1", "daneItem2"}, "DaneItem3"},
        {{"DaneItem01", "DaneItem 1"}, "DaneItem1"}, // equal length and bytes required
        {{"Optyka"}, "DaneItem1"},
    };
    for (const Case &c : cases) {
        TDane other;
        // Add gives the new item a default name first, and SetName then replaces it, which frees
        // that number again for the next Add.
        for (const QString &name : c.present)
            other.StoredItems()->Add()->SetName(name);
        EXPECT_EQ(other.StoredItems()->Add()->Name(), QString::fromLatin1(c.next))
            << qPrintable(c.present.join(u','));
    }
    EXPECT_EQ(items.GetAttrCount(), 1);
    EXPECT_EQ(items.GetAttr(0), QStringLiteral("Name"));
    EXPECT_TRUE(items.GetAttr(1).isEmpty());
    // The attribute comes first and the item second: attribute 0 of the third item. Asking for an
    // attribute that does not exist gives an empty text, not an error.
    EXPECT_EQ(items.GetItemAttr(0, 2), QStringLiteral("DaneItem3"));
    EXPECT_TRUE(items.GetItemAttr(1, 2).isEmpty());
    EXPECT_EQ(items.Owner(), &store);
    // The path begins with the store's name, so this needs a store that was given one.
    TDane named(QStringLiteral("Dane"));
    EXPECT_EQ(named.StoredItems()->GetNamePath(), QStringLiteral("Dane.StoredItems"));
}

// The old items go, and each new one is made as Add makes it before the source's content and tag
// are copied in. Names, FileName and FileSize therefore do not come along: the copies are called
// DaneItem1 to DaneItem3.
TEST(Dane, ReplacingTheItemsCopiesEach)
{
    TDane source;
    TDaneItem *first = addDocument(source, QStringLiteral("Fale"), "pierwszy dokument");
    first->SetTag(3);
    addDocument(source, QStringLiteral("Optyka"), "drugi dokument", clFastest);
    addDocument(source, QStringLiteral("Plain"), "trzeci, zwykły", clNone);
    const QByteArray firstContent = contentOf(*first);

    TDane target;
    addDocument(target, QStringLiteral("Stary"), "old");
    target.SetStoredItems(source.StoredItems());

    ASSERT_EQ(target.StoredItems()->Count(), 3);
    const char *documents[] = {"pierwszy dokument", "drugi dokument", "trzeci, zwykły"};
    // The first two sources are at clMax and clFastest, but a new item starts at clDefault and
    // keeps that level for packed content. The plain one passes on clNone, without which its bytes
    // would be taken for packed ones.
    const TCompressionLevel levels[] = {clDefault, clDefault, clNone};
    for (int i = 0; i < 3; ++i) {
        TDaneItem *copy = target.ItemByIndex(i);
        EXPECT_EQ(copy->Name(), QStringLiteral("DaneItem%1").arg(i + 1));
        EXPECT_EQ(copy->Compression(), levels[i]);
        EXPECT_TRUE(copy->FileName().isEmpty());
        EXPECT_EQ(copy->FileSize(), 0);
        // Compared before the document is read, because reading it unpacks the copy.
        EXPECT_EQ(contentOf(*copy), contentOf(*source.ItemByIndex(i)));
        EXPECT_EQ(documentOf(*copy), QByteArray(documents[i]));
    }
    EXPECT_EQ(target.ItemByIndex(0)->Tag(), 3);
    EXPECT_EQ(contentOf(*first), firstContent);
    EXPECT_EQ(first->Compression(), clMax);
    EXPECT_EQ(first->Name(), QStringLiteral("Fale"));

    // Its own collection: nothing to do, nothing lost.
    target.SetStoredItems(target.StoredItems());
    EXPECT_EQ(target.StoredItems()->Count(), 3);
}

// The source is checked before the present items are removed, so a refused replacement leaves
// "Fale" where it was. Another store is refused as well; its StoredItems has to be passed instead.
TEST(Dane, ReplacingTheItemsWithAnythingElseIsAnAssignmentError)
{
    TDane store;
    addDocument(store, QStringLiteral("Fale"), "abc");
    TDane other;
    TDaneItem *item = other.StoredItems()->Add();
    struct Case
    {
        const TPersistent *source;
        const char *message;
    };
    const Case cases[] = {{nullptr, "Cannot assign a nil to a TDaneItems"},
                          {&other, "Cannot assign a TDane to a TDaneItems"},
                          {item, "Cannot assign a TDaneItem to a TDaneItems"}};
    for (const Case &c : cases) {
        EXPECT_THAT([&] { store.SetStoredItems(c.source); },
                    ThrowsMessage<EConvertError>(StrEq(c.message)));
        ASSERT_EQ(store.StoredItems()->Count(), 1);
        EXPECT_EQ(store.ItemByIndex(0)->Name(), QStringLiteral("Fale"));
    }
}

// Items are released from the end of the collection backwards. A handler raised on the way must
// not expect the items after its own to be there still.
TEST(Dane, DestructionReleasesItemsFromTheLast)
{
    // Declared outside the block that holds the store, because the handlers write to it while the
    // store is being destroyed.
    QStringList released;
    {
        TDane store;
        for (int i = 0; i < 3; ++i)
            store.StoredItems()->Add()->SetOnDestroy(
                [&released, name = QStringLiteral("DaneItem%1").arg(i + 1)](TDaneItem *) {
                    released << name;
                });
    }
    EXPECT_EQ(released, QStringList({"DaneItem3", "DaneItem2", "DaneItem1"}));
}

} // namespace
