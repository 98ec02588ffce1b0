// The stored item: packing and unpacking at each level, handlers and their order, the
// loading rules, renaming, corrupt packed data and copying.
#include "StoreTestSupport.h"
#include "platform/streaming/ReadError.h"
#include "platform/streaming/WriteError.h"
#include "tests/store/SheetLikeDocument.h"

#include <gtest/gtest.h>

namespace {

struct Level
{
    TCompressionLevel level;
    int zlib;
    const char *header; // the zlib stream's first two bytes
};
const Level Levels[] = {
    {clFastest, 1, "\x78\x01"}, {clDefault, -1, "\x78\x9c"}, {clMax, 9, "\x78\xda"}};

QByteArray threeBytes()
{
    return QByteArrayLiteral("abc");
}

const QByteArray &bigDocument()
{
    static const QByteArray doc = SheetLikeDocument(2607897, 3);
    return doc;
}

class DaneItemTest : public ::testing::Test
{
protected:
    TDane store {QStringLiteral("Dane")};
    TDaneItem *item = store.StoredItems()->Add();

    void load(const QByteArray &document)
    {
        QByteArray bytes = document;
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        item->LoadFromStream(&source);
    }
};

TEST_F(DaneItemTest, NewItemHasItsDefaults)
{
    bool created = false;
    EXPECT_EQ(item->Name(), QStringLiteral("DaneItem1"));
    EXPECT_EQ(item->Compression(), clDefault);
    EXPECT_EQ(item->Size(), 0);
    EXPECT_EQ(item->Ratio(), QStringLiteral("100%"));
    EXPECT_EQ(item->FileSize(), 0);
    EXPECT_TRUE(item->FileName().isEmpty());
    EXPECT_EQ(item->Tag(), 0);
    EXPECT_FALSE(item->OnCreate());
    item->SetOnCreate([&](TDaneItem *) { created = true; });
    EXPECT_FALSE(created);
}

// Every packing level with an empty, a small and a large document: the content is exactly
// zlib's stream of the length field and the document (none for an empty one), and
// DataStream gives the document back.
TEST_F(DaneItemTest, PacksAtEachLevelAndUnpacksInPlace)
{
    for (const QByteArray &document : {QByteArray(), threeBytes(), bigDocument()}) {
        for (const Level &level : Levels) {
            SCOPED_TRACE(testing::Message() << "level " << level.zlib << ", " << document.size());
            TDane dane;
            TDaneItem *packed = dane.StoredItems()->Add();
            packed->SetCompression(level.level);
            QByteArray bytes = document;
            QBuffer source(&bytes);
            source.open(QIODevice::ReadOnly);
            packed->LoadFromStream(&source);

            const QByteArray content = contentOf(*packed);
            if (document.isEmpty()) {
                EXPECT_TRUE(content.isEmpty());
                EXPECT_EQ(packed->FileSize(), 0);
                EXPECT_TRUE(documentOf(*packed).isEmpty());
                EXPECT_EQ(packed->Compression(), clNone);
                continue;
            }
            EXPECT_TRUE(content.startsWith(level.header));
            EXPECT_EQ(content, packedContent(document, level.zlib));
            EXPECT_EQ(zlibInflate(content), le32(quint32(document.size())) + document);
            EXPECT_EQ(packed->FileSize(), document.size());
            EXPECT_EQ(packed->Size(), content.size());

            QBuffer *stream = packed->DataStream();
            EXPECT_EQ(stream->pos(), 0);
            EXPECT_EQ(stream->readAll(), document);
            EXPECT_EQ(packed->Compression(), clNone);
            EXPECT_EQ(packed->Size(), document.size());
            EXPECT_EQ(packed->FileSize(), document.size());
        }
    }
}

TEST_F(DaneItemTest, ThreeByteDocumentPacksLongerThanItself)
{
    item->SetCompression(clMax);
    load(threeBytes());
    EXPECT_GT(item->Size(), 3);
    QLocale::setDefault(QLocale::c());
    EXPECT_GT(item->Ratio().chopped(1).toDouble(), 100.0);
}

TEST_F(DaneItemTest, PlainLoadCopiesTheSourceAndKeepsFileSize)
{
    item->SetCompression(clNone);
    load(threeBytes());
    EXPECT_EQ(contentOf(*item), threeBytes());
    EXPECT_EQ(item->FileSize(), 0);
    EXPECT_EQ(item->Ratio(), QStringLiteral("100%"));
    EXPECT_EQ(documentOf(*item), threeBytes());
}

TEST_F(DaneItemTest, LoadingNothingEmptiesTheItemWithoutHandlers)
{
    item->SetCompression(clMax);
    load(threeBytes());
    HandlerLog log(*item);
    QByteArray none;
    QBuffer empty(&none);
    empty.open(QIODevice::ReadOnly);
    for (QIODevice *source :
         {static_cast<QIODevice *>(nullptr), static_cast<QIODevice *>(&empty)}) {
        load(threeBytes());
        log.calls.clear();
        item->LoadFromStream(source);
        EXPECT_EQ(item->Size(), 0);
        EXPECT_EQ(item->FileSize(), 3);
        EXPECT_EQ(item->Compression(), clMax);
        EXPECT_TRUE(log.calls.isEmpty());
    }
}

TEST_F(DaneItemTest, LoadPacksTheWholeSourceWhateverItsPosition)
{
    QByteArray bytes = "0123456789";
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    source.seek(7);
    item->LoadFromStream(&source);
    EXPECT_EQ(documentOf(*item), bytes);
}

// What each operation raises, in order, and with which stream.
TEST_F(DaneItemTest, HandlersAndTheirOrder)
{
    struct Case
    {
        const char *what;
        TCompressionLevel start;
        QByteArray document;
        std::function<void(TDaneItem &, QBuffer &)> action;
        QStringList expected;
    };
    const Case cases[] = {
        {"load packed",
         clMax,
         "",
         [](TDaneItem &i, QBuffer &s) { i.LoadFromStream(&s); },
         {"BeforeLoad(given)", "AfterLoad"}},
        {"save packed",
         clMax,
         "abc",
         [](TDaneItem &i, QBuffer &s) { i.SaveToStream(&s); },
         {"BeforeSave(given)", "AfterSave"}},
        {"save into none",
         clMax,
         "abc",
         [](TDaneItem &i, QBuffer &) { i.SaveToStream(nullptr); },
         {}},
        {"save empty item",
         clMax,
         "",
         [](TDaneItem &i, QBuffer &s) { i.SaveToStream(&s); },
         {"BeforeSave(given)", "AfterSave"}},
        {"unpack",
         clMax,
         "abc",
         [](TDaneItem &i, QBuffer &) { i.DataStream(); },
         {"BeforeSave(temp)", "AfterSave", "BeforeLoad(temp)", "AfterLoad"}},
        {"unpack twice",
         clMax,
         "abc",
         [](TDaneItem &i, QBuffer &) {
             i.DataStream();
             i.DataStream();
         },
         {"BeforeSave(temp)", "AfterSave", "BeforeLoad(temp)", "AfterLoad"}},
        {"unpack empty",
         clMax,
         "",
         [](TDaneItem &i, QBuffer &) { i.DataStream(); },
         {"BeforeSave(temp)", "AfterSave"}},
        {"plain item", clNone, "abc", [](TDaneItem &i, QBuffer &) { i.DataStream(); }, {}},
        {"same level", clMax, "abc", [](TDaneItem &i, QBuffer &) { i.SetCompression(clMax); }, {}},
        {"repack",
         clFastest,
         "abc",
         [](TDaneItem &i, QBuffer &) { i.SetCompression(clMax); },
         {"BeforeSave(temp)", "AfterSave", "BeforeLoad(temp)", "AfterLoad"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDane dane;
        TDaneItem &subject = *dane.StoredItems()->Add();
        subject.SetCompression(c.start);
        QByteArray initial = c.document;
        QBuffer document(&initial);
        document.open(QIODevice::ReadOnly);
        subject.LoadFromStream(&document);

        HandlerLog log(subject);
        QByteArray bytes = "xyz";
        QBuffer given(&bytes);
        given.open(QIODevice::ReadWrite);
        log.given = &given;
        c.action(subject, given);
        EXPECT_EQ(log.calls, c.expected);
    }
}

TEST_F(DaneItemTest, SaveAppendsAtTheDestinationsPosition)
{
    item->SetCompression(clMax);
    load(threeBytes());
    QByteArray bytes = "XY";
    QBuffer dest(&bytes);
    dest.open(QIODevice::ReadWrite);
    dest.seek(2);
    item->SaveToStream(&dest);
    EXPECT_EQ(bytes, QByteArray("XYabc"));
    EXPECT_EQ(dest.pos(), 5);
}

// A destination that takes no bytes is an error, not a document silently lost.
TEST_F(DaneItemTest, SaveIntoAStreamThatRefusesBytesFails)
{
    for (const TCompressionLevel level : {clNone, clMax}) {
        TDane dane;
        TDaneItem &subject = *dane.StoredItems()->Add();
        subject.SetCompression(level);
        QByteArray bytes = threeBytes();
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        subject.LoadFromStream(&source);
        HandlerLog log(subject);
        QByteArray none;
        QBuffer readOnly(&none);
        readOnly.open(QIODevice::ReadOnly);
        log.given = &readOnly;
        EXPECT_THROW(subject.SaveToStream(&readOnly), EWriteError);
        EXPECT_EQ(log.calls, QStringList({"BeforeSave(given)"}));
    }
}

TEST_F(DaneItemTest, InflatedLengthZeroWritesNothing)
{
    putRawContent(*item, zlibCompress(le32(0), 9), clMax);
    QByteArray bytes;
    QBuffer dest(&bytes);
    dest.open(QIODevice::WriteOnly);
    EXPECT_NO_THROW(item->SaveToStream(&dest));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(documentOf(*item).isEmpty());
}

TEST_F(DaneItemTest, ChangingTheLevelRepacksAndSetsFileSize)
{
    item->SetCompression(clNone);
    load(bigDocument());
    EXPECT_EQ(item->FileSize(), 0);
    item->SetCompression(clMax);
    EXPECT_EQ(contentOf(*item), packedContent(bigDocument(), 9));
    EXPECT_EQ(item->FileSize(), bigDocument().size());
}

TEST_F(DaneItemTest, UnpackingKeepsFileSize)
{
    item->SetCompression(clMax);
    load(threeBytes());
    {
        const LoadingScope loading({&store});
        item->SetFileSize(99);
    }
    item->SetCompression(clNone);
    EXPECT_EQ(item->FileSize(), 99);
    EXPECT_EQ(contentOf(*item), threeBytes());
}

TEST_F(DaneItemTest, SettersFollowTheLoadingMark)
{
    item->SetCompression(clMax);
    load(threeBytes());
    const QByteArray packed = contentOf(*item);
    {
        const LoadingScope loading({&store});
        EXPECT_TRUE(store.IsLoading());
        item->SetCompression(clNone); // the level alone
        EXPECT_EQ(contentOf(*item), packed);
        item->SetFileName(QStringLiteral("Fale.rtf"));
        item->SetFileSize(1234);
        item->SetSize(1);
        item->SetRatio(QStringLiteral("1%"));
        EXPECT_EQ(item->FileName(), QStringLiteral("Fale.rtf"));
        EXPECT_EQ(item->FileSize(), 1234);
        EXPECT_EQ(item->Size(), packed.size());
        item->SetCompression(clMax);
    }
    EXPECT_FALSE(store.IsLoading());
    item->SetFileName(QStringLiteral("Inny.rtf"));
    item->SetFileSize(1);
    item->SetSize(1);
    const QString ratio = item->Ratio();
    item->SetRatio(QStringLiteral("1%"));
    EXPECT_EQ(item->FileName(), QStringLiteral("Fale.rtf"));
    EXPECT_EQ(item->FileSize(), 1234);
    EXPECT_EQ(item->Size(), packed.size());
    EXPECT_EQ(item->Ratio(), ratio);
}

TEST_F(DaneItemTest, Renaming)
{
    TDaneItem *other = store.StoredItems()->Add();
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    item->SetName(QStringLiteral("Prąd stały"));
    other->SetName(QStringLiteral("Optyka"));

    item->SetName(QStringLiteral("PRĄD STAŁY")); // case alone: not taken
    EXPECT_EQ(item->Name(), QStringLiteral("Prąd stały"));

    for (const QString &clash : {QStringLiteral("Optyka"), QStringLiteral("oPTYKA")}) {
        try {
            item->SetName(clash);
            ADD_FAILURE() << "no error for " << qPrintable(clash);
        } catch (const Exception &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Taka nazwa danych już istnieje"));
        }
        EXPECT_EQ(item->Name(), QStringLiteral("Prąd stały"));
    }
    EXPECT_THROW(other->SetName(QStringLiteral("prąd stały")), Exception);

    item->SetName(QString()); // an empty name, once per collection
    EXPECT_TRUE(item->Name().isEmpty());
    EXPECT_THROW(other->SetName(QString()), Exception);
    QLocale::setDefault(QLocale::c());
}

// Packed contents that cannot give a document: the error, nothing changed, the same error
// again on the next request.
TEST_F(DaneItemTest, CorruptPackedDataFailsAndStaysPacked)
{
    const QByteArray good = packedContent(QByteArray(1000, 'x') + "tail", 9);
    QByteArray badChecksum = good;
    badChecksum[badChecksum.size() - 1] = char(badChecksum.back() ^ 1);
    QByteArray badHeader = good;
    badHeader[0] = 0x00;
    struct Case
    {
        const char *what;
        QByteArray content;
    };
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2)},
        {"without its checksum", good.chopped(4)},
        {"bad checksum", badChecksum},
        {"bad header", badHeader},
        {"not zlib", "plain text, not packed"},
        {"ends before the length field", zlibCompress("ab", 9)},
        {"ends before the document", zlibCompress(le32(100) + QByteArray(10, 'y'), 9)},
        {"negative length", zlibCompress(le32(0xFFFFFFF0u) + "abc", 9)},
        {"length beyond what it can inflate to", zlibCompress(le32(0x7FFFFFFF) + "abc", 9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDane dane;
        TDaneItem &subject = *dane.StoredItems()->Add();
        putRawContent(subject, c.content, clMax);
        HandlerLog log(subject);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                subject.DataStream();
                ADD_FAILURE() << "no error";
            } catch (const EDecompressionError &error) {
                EXPECT_EQ(error.message(), QStringLiteral("error"));
            }
            EXPECT_EQ(subject.Compression(), clMax);
            EXPECT_EQ(contentOf(subject), c.content);
        }
        EXPECT_EQ(log.calls, QStringList({"BeforeSave(temp)", "BeforeSave(temp)"}));
    }
}

// A document that packs far better than sheets do (1000 : 1) still comes back whole.
TEST_F(DaneItemTest, UnpacksDocumentsOfAnyRatio)
{
    const QByteArray document = QByteArray(12 * 1024 * 1024, 'a') + "koniec";
    item->SetCompression(clMax);
    load(document);
    EXPECT_LT(item->Size() * 500, document.size());
    EXPECT_EQ(documentOf(*item), document);
}

TEST_F(DaneItemTest, InflatedBytesPastTheDocumentAreDropped)
{
    putRawContent(*item, zlibCompress(le32(3) + "abcdef", 9), clDefault);
    EXPECT_EQ(documentOf(*item), QByteArray("abc"));
}

// A pack that fails part-way (here the load handler leaves too few bytes to copy) leaves an
// empty content, which agrees with every level.
TEST_F(DaneItemTest, FailedPackLeavesLevelAndContentAgreeing)
{
    item->SetCompression(clNone);
    load(threeBytes());
    item->SetOnBeforeLoad([](TDaneItem *, QIODevice *source) { source->seek(source->size()); });
    EXPECT_THROW(item->SetCompression(clMax), EReadError);
    EXPECT_EQ(item->Compression(), clMax);
    EXPECT_EQ(item->Size(), 0);
    item->SetOnBeforeLoad({});
    EXPECT_TRUE(documentOf(*item).isEmpty());
}

TEST_F(DaneItemTest, LoadingFromItsOwnStreamKeepsTheDocument)
{
    item->SetCompression(clNone);
    load(threeBytes());
    item->SetCompression(clMax);
    item->LoadFromStream(item->DataStream());
    EXPECT_EQ(documentOf(*item), threeBytes());
}

TEST_F(DaneItemTest, CopyToBetweenItems)
{
    struct Case
    {
        const char *what;
        TCompressionLevel from, to, expectedLevel;
    };
    const Case cases[] = {
        {"packing to packing", clMax, clFastest, clFastest},
        {"plain to packing", clNone, clDefault, clNone},
        {"packing to plain", clMax, clNone, clMax},
        {"plain to plain", clNone, clNone, clNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDane dane;
        TDaneItem &source = *dane.StoredItems()->Add();
        TDaneItem &dest = *dane.StoredItems()->Add();
        source.SetCompression(c.from);
        QByteArray bytes = bigDocument().left(50000);
        QBuffer document(&bytes);
        document.open(QIODevice::ReadOnly);
        source.LoadFromStream(&document);
        source.SetTag(-7);
        dest.SetCompression(c.to);
        {
            const LoadingScope loading({&dane});
            dest.SetFileName(QStringLiteral("d.rtf"));
            dest.SetFileSize(11);
        }
        const QByteArray sourceContent = contentOf(source);

        source.CopyTo(&dest);
        EXPECT_EQ(dest.Tag(), -7);
        EXPECT_EQ(contentOf(dest), sourceContent);
        EXPECT_EQ(dest.Compression(), c.expectedLevel);
        EXPECT_EQ(dest.Name(), QStringLiteral("DaneItem2"));
        EXPECT_EQ(dest.FileName(), QStringLiteral("d.rtf"));
        EXPECT_EQ(dest.FileSize(), 11);
        EXPECT_EQ(documentOf(dest), bytes);
        EXPECT_EQ(contentOf(source), sourceContent);
        EXPECT_EQ(source.Compression(), c.from);
    }
}

TEST_F(DaneItemTest, CopyToAnythingElseIsAnAssignmentError)
{
    item->SetTag(5);
    struct Case
    {
        TPersistent *dest;
        const char *message;
    };
    const Case cases[] = {{nullptr, "Cannot assign a TDaneItem to a nil"},
                          {store.StoredItems(), "Cannot assign a TDaneItem to a TDaneItems"},
                          {&store, "Cannot assign a TDaneItem to a TDane"}};
    for (const Case &c : cases) {
        try {
            item->CopyTo(c.dest);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.message));
        }
    }
    EXPECT_EQ(store.StoredItems()->Count(), 1);
}

TEST_F(DaneItemTest, DestroyRaisesOnDestroyLastWithoutCollectionOrContent)
{
    item->SetCompression(clNone);
    load(threeBytes());
    bool raised = false;
    item->SetOnDestroy([&](TDaneItem *sender) {
        raised = true;
        EXPECT_EQ(sender->Collection(), nullptr);
        EXPECT_EQ(sender->Size(), 0);
    });
    delete item;
    EXPECT_TRUE(raised);
    EXPECT_EQ(store.StoredItems()->Count(), 0);
}

} // namespace

namespace {

TEST(DaneItemEdges, DataStreamWhileLoadingStillGivesTheDocument)
{
    TDane store;
    TDaneItem *item = store.StoredItems()->Add();
    putRawContent(*item, packedContent("dokument", 9), clMax);
    const LoadingScope loading({&store});
    EXPECT_EQ(documentOf(*item), QByteArray("dokument"));
    EXPECT_EQ(item->Compression(), clNone);
}

// A plain load keeps its own copy: the source's bytes may go away after the call.
TEST(DaneItemEdges, PlainLoadCopiesBorrowedBytes)
{
    TDane store;
    TDaneItem *item = store.StoredItems()->Add();
    item->SetCompression(clNone);
    std::vector<char> borrowed = {'a', 'b', 'c'};
    QByteArray raw = QByteArray::fromRawData(borrowed.data(), qsizetype(borrowed.size()));
    QBuffer source(&raw);
    source.open(QIODevice::ReadOnly);
    item->LoadFromStream(&source);
    std::fill(borrowed.begin(), borrowed.end(), 'x');
    EXPECT_EQ(documentOf(*item), QByteArray("abc"));
}

} // namespace
