// The stores' records in the form resource: what is written, in which order and type, what
// reading does with each value, and how bad records end the reading.
#include "store/DaneForm.h"

#include "FormRecords.h"
#include "StoreTestSupport.h"
#include "platform/streaming/ComponentWriter.h"
#include "platform/streaming/ReadError.h"
#include "tests/store/SheetLikeDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Matcher;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Writes both stores under the names that the fixture's read looks for, with Dane first.
QByteArray formOf(const TDane &dane, const TDane &dane2)
{
    return WriteStoresForm({{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
}

class DaneFormTest : public ::testing::Test
{
protected:
    // The ratios are texts with a decimal comma, such as "100,00%", so the tests need the Polish
    // locale. It is a setting of the whole process, hence the reset in TearDown.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Reads into the second pair of stores, leaving dane and dane2 as the originals to compare
    // with. The way of holding the form's bytes is left at its default.
    void read(const QByteArray &form)
    {
        ReadStoresFromForm(
            form, {{QStringLiteral("Dane"), &readDane}, {QStringLiteral("Dane2"), &readDane2}});
    }

    TDane dane {QStringLiteral("Dane")};
    TDane dane2 {QStringLiteral("Dane2")};
    TDane readDane {QStringLiteral("Dane")};
    TDane readDane2 {QStringLiteral("Dane2")};
};

TEST_F(DaneFormTest, WritesTheValuesInTheirOrderAndTypes)
{
    TDaneItem *packed =
        addDocument(dane, QStringLiteral("Elektrostatyka"), SheetLikeDocument(5000));
    {
        // The inner block ends this scope before the next items are added, so only the file name
        // is set inside it.
        const LoadingScope loading({&dane});
        packed->SetFileName(QStringLiteral("Elektrostatyka.rtf"));
    }
    TDaneItem *plain = addDocument(dane, QStringLiteral("Sprężystość"), "zwykły", clNone);
    // Below -32768, so the tag does not fit 16 bits and must be written as Int32; the first item's
    // tag fits in an Int8.
    plain->SetTag(-70000);
    TDaneItem *empty = dane.StoredItems()->Add();
    // A new item comes with a default name. Clearing it makes the writer leave "Name" out of the
    // record.
    empty->SetName(QString());

    const QByteArray form = formOf(dane, dane2);
    const QList<StoreRecord> stores = parseForm(form);
    ASSERT_EQ(stores.size(), 2);
    const StoreRecord &record = stores[0];
    EXPECT_EQ(record.name, QStringLiteral("Dane"));
    EXPECT_EQ(namesOf(record.properties),
              QStringList({"OriginalSize", "Ratio", "Size", "StoredItems", "Left", "Top"}));
    EXPECT_EQ(find(record.properties, "OriginalSize")->value.integer, dane.OriginalSize());
    EXPECT_EQ(find(record.properties, "Ratio")->value.text, dane.Ratio());
    EXPECT_EQ(find(record.properties, "Size")->value.integer, dane.Size());
    ASSERT_EQ(record.items.size(), 3);

    EXPECT_EQ(namesOf(record.items[0]),
              QStringList({"Compression", "Tag", "Name", "FileName", "FileSize", "Size", "Ratio",
                           "StoredItem"}));
    EXPECT_EQ(find(record.items[0], "Compression")->value.type, ValueType::Ident);
    EXPECT_EQ(find(record.items[0], "Compression")->value.text, QStringLiteral("clMax"));
    EXPECT_EQ(find(record.items[0], "Tag")->value.type, ValueType::Int8);
    EXPECT_EQ(find(record.items[0], "Name")->value.type, ValueType::String);
    EXPECT_EQ(find(record.items[0], "FileSize")->value.type, ValueType::Int16);
    EXPECT_EQ(find(record.items[0], "Ratio")->value.text, packed->Ratio());
    // "StoredItem": the content's length N, then its N bytes, with the length N + 4.
    const QByteArrayView stored = find(record.items[0], "StoredItem")->value.binary;
    EXPECT_EQ(stored.size(), packed->Size() + 4);
    EXPECT_EQ(stored.toByteArray(), le32(quint32(packed->Size())) + contentOf(*packed));
    // The content starts after the four bytes of the length, and 78 DA is how a zlib stream packed
    // at the highest level begins.
    EXPECT_EQ(stored.sliced(4, 2).toByteArray(), QByteArray("\x78\xda"));

    EXPECT_EQ(find(record.items[1], "Compression")->value.text, QStringLiteral("clNone"));
    // The letters outside ASCII make this name a Utf8String, where "Elektrostatyka" above is a
    // plain String.
    EXPECT_EQ(find(record.items[1], "Name")->value.type, ValueType::Utf8String);
    EXPECT_EQ(find(record.items[1], "Tag")->value.type, ValueType::Int32);
    EXPECT_EQ(find(record.items[1], "FileName"), nullptr);
    // Six letters but seven bytes, since ł takes two in UTF-8: the length counts bytes. At clNone
    // the text follows it unpacked.
    EXPECT_EQ(find(record.items[1], "StoredItem")->value.binary.toByteArray(), le32(7) + "zwykły");

    // clDefault, no name, no content: only what is always written.
    EXPECT_EQ(namesOf(record.items[2]), QStringList({"Tag", "FileSize", "Size", "Ratio"}));

    // A store without items is still written, under its own name.
    EXPECT_EQ(stores[1].name, QStringLiteral("Dane2"));
    EXPECT_TRUE(stores[1].items.isEmpty());
}

// Items of every kind written and read back.
TEST_F(DaneFormTest, RoundTrips)
{
    const QByteArray sheet = SheetLikeDocument(300000, 5);
    addDocument(dane, QStringLiteral("Fizyka współczesna"), sheet);
    addDocument(dane, QStringLiteral("Plain"), "zwykły tekst", clNone);
    addDocument(dane, QStringLiteral("Fastest"), "abc", clFastest);
    // Two items without content: one keeps a name, the other has none, so its record is the least
    // the writer produces.
    dane.StoredItems()->Add()->SetName(QStringLiteral("Empty"));
    dane.StoredItems()->Add()->SetName(QString());
    addDocument(dane2, QStringLiteral("Info"), "{\\rtf1 o programie}", clMax)->SetTag(-1);

    read(formOf(dane, dane2));

    EXPECT_FALSE(readDane.IsLoading());
    // The items before it were read under their own names, so the first default name is free when
    // this one needs it. The loop below therefore compares no names: this item's was empty in the
    // source.
    EXPECT_EQ(readDane.ItemByIndex(4)->Name(), QStringLiteral("DaneItem1")); // no name written
    EXPECT_EQ(readDane.ItemByIndex(3)->Compression(), clDefault);
    EXPECT_EQ(readDane.ItemByIndex(3)->Size(), 0);
    EXPECT_EQ(readDane.Size(), dane.Size());
    for (const auto &[source, target] :
         {std::pair {&dane, &readDane}, std::pair {&dane2, &readDane2}}) {
        ASSERT_EQ(target->StoredItems()->Count(), source->StoredItems()->Count());
        // ItemByIndex gives null past the last item, which ends the loop. The counts were asserted
        // equal first, so the target has an item at each index too.
        for (int i = 0; source->ItemByIndex(i); ++i) {
            TDaneItem *from = source->ItemByIndex(i);
            TDaneItem *to = target->ItemByIndex(i);
            SCOPED_TRACE(qPrintable(from->Name()));
            EXPECT_EQ(to->Compression(), from->Compression());
            EXPECT_EQ(to->Tag(), from->Tag());
            EXPECT_EQ(to->FileName(), from->FileName());
            EXPECT_EQ(to->FileSize(), from->FileSize());
            // The stored bytes show that packed data went through unchanged, and the documents
            // that it still unpacks to the same text.
            EXPECT_EQ(contentOf(*to), contentOf(*from));
            EXPECT_EQ(documentOf(*to), documentOf(*from));
        }
    }
}

// An unnamed item reads back under the default name, so a later item that already holds that
// name makes the written form unreadable, the error naming the clash; the stores read so far
// are left as the error found them, none of them still loading.
TEST_F(DaneFormTest, AnUnnamedItemBeforeItsDefaultNameClashesOnReading)
{
    dane.StoredItems()->Add()->SetName(QString());
    dane.StoredItems()->Add(); // "DaneItem1", free once the first item gave it up
    ASSERT_EQ(dane.ItemByIndex(1)->Name(), QStringLiteral("DaneItem1"));

    // The first record has no name, so its item keeps "DaneItem1"; the second record then asks for
    // that very name and is refused as a duplicate.
    EXPECT_THAT([&] { read(formOf(dane, dane2)); },
                ThrowsMessage<Exception>(StrEq("Taka nazwa danych już istnieje")));
    EXPECT_FALSE(readDane.IsLoading());
    EXPECT_FALSE(readDane2.IsLoading());
}

TEST_F(DaneFormTest, AllItemsUnpackedAreWrittenPlain)
{
    const QByteArray sheets[] = {SheetLikeDocument(40000, 1), SheetLikeDocument(900, 2)};
    addDocument(dane, QStringLiteral("A"), sheets[0]);
    addDocument(dane, QStringLiteral("B"), sheets[1], clDefault);
    // Called only for its effect: asking for the stream unpacks the item, and it is then written
    // as it stands, whatever level it was added with.
    dane.ItemByIndex(0)->DataStream();
    dane.ItemByIndex(1)->DataStream();

    const QByteArray form = formOf(dane, dane2);
    const QList<StoreRecord> stores = parseForm(form);
    for (const QList<Property> &item : stores[0].items) {
        EXPECT_EQ(find(item, "Compression")->value.text, QStringLiteral("clNone"));
        // With nothing packed the stored size equals the document's, which gives the ratio of 100
        // percent.
        EXPECT_EQ(find(item, "Size")->value.integer, find(item, "FileSize")->value.integer);
        EXPECT_EQ(find(item, "Ratio")->value.text, QStringLiteral("100,00%"));
    }
    read(form);
    for (int i = 0; i < 2; ++i) {
        TDaneItem *item = readDane.ItemByIndex(i);
        EXPECT_EQ(item->Compression(), clNone);
        // The log has to be in place before the document is read, or a handler called by that
        // reading would go unnoticed.
        HandlerLog log(*item);
        EXPECT_EQ(documentOf(*item), sheets[i]);
        EXPECT_TRUE(log.calls.isEmpty()); // nothing inflated
    }
}

// Hand-made records, to reach what the writer never writes.
class RecordBuilder
{
public:
    // Writes everything up to the first item: the window with an empty property list, then the
    // store with its "StoredItems" collection. Four lists stay open, and done closes them.
    RecordBuilder()
    {
        w.writeSignature();
        w.beginObject(QStringLiteral("TMenuGL"), QStringLiteral("MenuGL"));
        w.endList();
        w.beginObject(QStringLiteral("TDane"), QStringLiteral("Dane"));
        w.writePropertyName(QStringLiteral("StoredItems"));
        w.beginCollection();
    }
    // The callback writes the properties alone; the item's start and end are written here, so even
    // a record with bad values is well formed around them. Returning the builder lets calls be
    // chained.
    RecordBuilder &item(const std::function<void(ComponentWriter &)> &properties)
    {
        w.beginCollectionItem();
        properties(w);
        w.endList();
        return *this;
    }
    // Closes the open lists from the innermost outwards. Call it once, after the last item, since
    // a second call would add four more list ends.
    QByteArray done()
    {
        w.endList(); // collection
        w.endList(); // store properties
        w.endList(); // store children
        w.endList(); // window children
        return w.data();
    }
    ComponentWriter w;
};

// The overload decides the type in the form: a number becomes an integer, a QString a string.
// Passing a string for "Tag" is how a test below makes a value of the wrong type.
void property(ComponentWriter &w, const char *name, qint64 value)
{
    w.writePropertyName(QString::fromLatin1(name));
    w.writeInteger(value);
}
void property(ComponentWriter &w, const char *name, const QString &value)
{
    w.writePropertyName(QString::fromLatin1(name));
    w.writeString(value);
}
// Writes the data as given, without adding the length in front, so a test can supply a count that
// does not agree with the bytes after it.
void storedItem(ComponentWriter &w, const QByteArray &data)
{
    w.writePropertyName(QStringLiteral("StoredItem"));
    w.writeBinary(data);
}

TEST_F(DaneFormTest, ReadingAppliesEachValueAsTheRecordsSay)
{
    // The document has 8 bytes, which is the "FileSize" written below; the packed bytes have a
    // size of their own.
    const QByteArray packed = packedContent("dokument", 9);
    const QByteArray form = RecordBuilder()
                                .item([&](ComponentWriter &w) {
                                    // lower-case default name, wrong Size and Ratio, bytes past N +
                                    // 4
                                    property(w, "Name", QStringLiteral("daneitem1"));
                                    w.writePropertyName(QStringLiteral("Compression"));
                                    w.writeIdent(QStringLiteral("clMax"));
                                    property(w, "FileSize", 8);
                                    // Neither this nor the ratio is taken over: the item's size
                                    // afterwards is the count at the head of "StoredItem", and the
                                    // four bytes of "junk" beyond that count are dropped.
                                    property(w, "Size", 99999);
                                    property(w, "Ratio", QStringLiteral("bzdura"));
                                    storedItem(w, le32(quint32(packed.size())) + packed + "junk");
                                })
                                .item([&](ComponentWriter &w) {
                                    property(w, "Name", QStringLiteral("Zero"));
                                    // A count of zero gives an item without content, whatever
                                    // bytes follow.
                                    storedItem(w, le32(0) + "ignored");
                                })
                                .item([&](ComponentWriter &w) {
                                    // "StoredItem" before its level: the order does not matter
                                    storedItem(w, le32(3) + "abc");
                                    w.writePropertyName(QStringLiteral("Compression"));
                                    w.writeIdent(QStringLiteral("clNone"));
                                    property(w, "FileName", QStringLiteral("Ćma.rtf"));
                                    // An event handler is accepted when it is nil. One that names
                                    // a method ends the reading, as the last case of the next test
                                    // shows.
                                    w.writePropertyName(QStringLiteral("OnCreate"));
                                    w.writeNil();
                                })
                                .done();
    read(form);
    ASSERT_EQ(readDane.StoredItems()->Count(), 3);
    TDaneItem *first = readDane.ItemByIndex(0);
    // The new item already bears this name, and a name that differs only in the case of its
    // letters does not replace it.
    EXPECT_EQ(first->Name(), QStringLiteral("DaneItem1"));
    EXPECT_EQ(first->Size(), packed.size());
    EXPECT_EQ(contentOf(*first), packed);
    EXPECT_EQ(first->FileSize(), 8);
    EXPECT_EQ(documentOf(*first), QByteArray("dokument"));
    EXPECT_EQ(readDane.ItemByIndex(1)->Size(), 0);
    EXPECT_EQ(readDane.ItemByIndex(2)->Compression(), clNone);
    EXPECT_EQ(readDane.ItemByIndex(2)->FileName(), QStringLiteral("Ćma.rtf"));
    EXPECT_EQ(documentOf(*readDane.ItemByIndex(2)), QByteArray("abc"));
    // The form has no Dane2 at all, which is no error: the store asked for just stays empty.
    EXPECT_TRUE(readDane2.StoredItems()->Count() == 0);
}

// Records that end the reading: the error, the store partly filled, the loading mark gone.
TEST_F(DaneFormTest, BadRecordsEndTheReading)
{
    struct Case
    {
        const char *what;
        // Writes the properties of the middle one of three items. The first and third are good, so
        // the error can come only from this one.
        std::function<void(ComponentWriter &)> second;
        const char *message; // exact, or the start of it
        // Two in each case: the good first item and the failing one, which was added before its
        // properties were read. The third is never reached.
        int itemsLeft;
    };
    const Case cases[] = {
        {"duplicate name in other letters' case",
         [](ComponentWriter &w) { property(w, "Name", QStringLiteral("PIERWSZY")); },
         "Taka nazwa danych już istnieje", 2},
        {"StoredItem shorter than its count",
         [](ComponentWriter &w) { storedItem(w, le32(10) + "abc"); }, "Stream read error", 2},
        {"StoredItem shorter than the count itself",
         [](ComponentWriter &w) { storedItem(w, "ab"); }, "Stream read error", 2},
        {"StoredItem count of 2^31 and more",
         [](ComponentWriter &w) { storedItem(w, le32(0x80000000u) + "abc"); }, "Stream read error",
         2},
        {"unknown property", [](ComponentWriter &w) { property(w, "Colour", 3); },
         "Stream read error: property of TDaneItem (found Colour)", 2},
        {"wrong type", [](ComponentWriter &w) { property(w, "Tag", QStringLiteral("x")); },
         "Stream read error: integer for Tag (found String)", 2},
        {"unknown level",
         [](ComponentWriter &w) {
             // The levels are matched by name, and the error repeats the name it did not know.
             w.writePropertyName(QStringLiteral("Compression"));
             w.writeIdent(QStringLiteral("clBest"));
         },
         "Stream read error: compression level for Compression (found clBest)", 2},
        {"a handler to bind",
         [](ComponentWriter &w) {
             w.writePropertyName(QStringLiteral("OnAfterLoad"));
             w.writeIdent(QStringLiteral("DaneAfterLoad"));
         },
         "Stream read error: unset handler for OnAfterLoad", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray form =
            RecordBuilder()
                .item([](ComponentWriter &w) { property(w, "Name", QStringLiteral("Pierwszy")); })
                .item(c.second)
                .item([](ComponentWriter &w) { property(w, "Name", QStringLiteral("Trzeci")); })
                .done();
        TDane store(QStringLiteral("Dane"));
        // The bare read error stands alone; the others name what was expected after it.
        const std::string message = c.message;
        // The bare message is compared whole, because as a mere beginning it would also accept the
        // longer messages that say what was expected.
        EXPECT_THAT(
            [&] {
                ReadStoresFromForm(form, {{QStringLiteral("Dane"), &store}});
            },
            ThrowsMessage<Exception>(message == "Stream read error"
                                         ? Matcher<std::string>(StrEq(message))
                                         : StartsWith(message)));
        EXPECT_EQ(store.StoredItems()->Count(), c.itemsLeft);
        EXPECT_FALSE(store.IsLoading());
    }
}

// Items copied out of the form, or referring to a form that lasts (the program's own).
constexpr FormBytes BothWays[] = {FormBytes::Copied, FormBytes::Lasting};

TEST_F(DaneFormTest, TheShortStoredItemIsAReadError)
{
    // The count promises five bytes and two follow. The reading must fail alike whether it would
    // copy the bytes or refer to them.
    const QByteArray form =
        RecordBuilder().item([](ComponentWriter &w) { storedItem(w, le32(5) + "ab"); }).done();
    for (const FormBytes bytes : BothWays) {
        // The store itself has no name: the reader finds its record by the name in the list, not
        // by the store's own.
        TDane a;
        EXPECT_THROW(ReadStoresFromForm(form, {{QStringLiteral("Dane"), &a}}, bytes), EReadError);
    }
}

// Every truncation of a real form is an error naming what was expected, never a crash.
TEST_F(DaneFormTest, EveryTruncationIsAnError)
{
    addDocument(dane, QStringLiteral("Optyka"), SheetLikeDocument(3000));
    addDocument(dane2, QStringLiteral("Info"), "abc", clNone);
    const QByteArray form = formOf(dane, dane2);
    for (const FormBytes bytes : BothWays) {
        // From the empty form up to one byte short of the whole; the full length is left out
        // because it reads without error.
        for (qsizetype length = 0; length < form.size(); ++length) {
            // New stores for each length, since a failed reading can leave items behind and their
            // names would clash in the next round.
            TDane a, b;
            EXPECT_THAT(
                [&] {
                    // The shortened copy lasts only as long as this call. With FormBytes::Lasting
                    // the items may refer to it, so afterwards the test looks at the loading mark
                    // and not at any content.
                    ReadStoresFromForm(
                        form.left(length),
                        {{QStringLiteral("Dane"), &a}, {QStringLiteral("Dane2"), &b}}, bytes);
                },
                ThrowsMessage<EReadError>(StartsWith("Stream read error")))
                << "at length " << length;
            EXPECT_FALSE(a.IsLoading());
        }
    }
}

// Items that refer to the form's bytes read as copied ones do, and whatever is done to them
// afterwards (unpacking, writing into a plain item, repacking) leaves the form's bytes as
// they were: the program's own form lies in memory that must never be written.
TEST_F(DaneFormTest, ItemsReferringToTheFormNeverWriteIntoIt)
{
    addDocument(dane, QStringLiteral("Fizyka współczesna"), SheetLikeDocument(300000, 5));
    addDocument(dane, QStringLiteral("Plain"), "zwykły tekst", clNone);
    const QByteArray written = formOf(dane, dane2);
    const QByteArray form(written.constData(), written.size()); // a buffer of its own
    // Copied byte by byte on purpose. A plain assignment would share one buffer with form, and a
    // write into that buffer would change both and go unseen by the comparison at the end.
    const QByteArray before(form.constData(), form.size());

    TDane copied, referring;
    // The copied items are the measure for the referring ones, read from the same bytes.
    ReadStoresFromForm(form, {{QStringLiteral("Dane"), &copied}}, FormBytes::Copied);
    ReadStoresFromForm(form, {{QStringLiteral("Dane"), &referring}}, FormBytes::Lasting);
    ASSERT_EQ(referring.StoredItems()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(contentOf(*referring.ItemByIndex(i)), contentOf(*copied.ItemByIndex(i)));
        EXPECT_EQ(documentOf(*referring.ItemByIndex(i)), documentOf(*copied.ItemByIndex(i)));
    }

    QBuffer *plain = referring.ItemByIndex(1)->DataStream();
    plain->seek(0);
    // Seven bytes written over the seven of "zwykły", so the rest of the text stays. This item is
    // not packed, so its stream is the likeliest to lie directly on the form's bytes.
    plain->write("ZWYKŁY");
    // The two changes go opposite ways: the plain item is packed after being written to, and the
    // packed one is unpacked.
    referring.ItemByIndex(1)->SetCompression(clMax);
    referring.ItemByIndex(0)->SetCompression(clNone);
    EXPECT_EQ(form, before);
    EXPECT_TRUE(documentOf(*referring.ItemByIndex(1)).startsWith("ZWYKŁY"));
}

TEST_F(DaneFormTest, MalformedFormsNameWhatWasExpected)
{
    addDocument(dane, QStringLiteral("Optyka"), "abc");
    const QByteArray good = formOf(dane, dane2);
    QByteArray badSignature = good;
    // Writing through the index gives this array a buffer of its own, so good stays whole for the
    // other cases.
    badSignature[0] = 'X';
    QByteArray wrongRoot = good;
    // The new name has seven letters like the old one, so the length byte before it still holds
    // and only the class is wrong.
    wrongRoot.replace("TMenuGL", "TOknoGL");
    QByteArray wrongClass = good;
    // 05 is the length byte before the five-letter class name. It is part of the pattern so that
    // only a whole name matches, and the replacement is again five letters long.
    wrongClass.replace("\x05TDane", "\x05TData");
    QByteArray badTag = good;
    // "OriginalSize" has 12 letters, so 12 bytes past its start is the tag of its value; 42 lies
    // outside the known range of 0 to 20.
    badTag[badTag.indexOf("OriginalSize") + 12] = char(42);
    struct Case
    {
        QByteArray form;
        const char *message;
    };
    const Case cases[] = {
        {badSignature, "Stream read error: signature \"TPF0\" expected"},
        {wrongRoot, "Stream read error: root object MenuGL: TMenuGL"},
        {wrongClass, "Stream read error: object Dane of class TDane (found TData)"},
        {badTag, "Stream read error: value tag (0 to 20, found 42)"},
    };
    for (const Case &c : cases)
        EXPECT_THAT([&] { read(c.form); }, ThrowsMessage<EReadError>(StartsWith(c.message)));
}

TEST_F(DaneFormTest, OtherObjectsArePassedOver)
{
    addDocument(dane, QStringLiteral("Optyka"), "abc");
    ComponentWriter w;
    w.writeSignature();
    w.beginObject(QStringLiteral("TMenuGL"), QStringLiteral("MenuGL"));
    property(w, "Caption", QStringLiteral("Wzornik"));
    w.endList();
    w.beginObject(QStringLiteral("TLabel"), QStringLiteral("Tytul"));
    property(w, "Left", 3);
    // A set has no fixed length, so the reader must go through its elements to find where the next
    // property starts.
    w.writePropertyName(QStringLiteral("Font.Style"));
    w.writeSet({QStringLiteral("fsBold")});
    w.endList();
    // Ends the label's children, as the line before ended its properties. The window's own list of
    // children stays open: its end comes with the bytes appended below.
    w.endList();
    const QByteArray stores = formOf(dane, dane2);
    // The length byte and the class name mark where the first store begins. All from there on is
    // kept, including the end of the window's children.
    const qsizetype firstStore = stores.indexOf("\x05TDane");
    const QByteArray form = w.data() + stores.mid(firstStore);
    read(form);
    EXPECT_EQ(readDane.StoredItems()->Count(), 1);
    TDane unnamed;
    // Neither store in the form is asked for, so both are passed over, and the name that is not
    // there leaves its store empty without an error.
    ReadStoresFromForm(form, {{QStringLiteral("Dane3"), &unnamed}});
    EXPECT_EQ(unnamed.StoredItems()->Count(), 0);
}

} // namespace
