// The stored item: packing and unpacking at each level, handlers and their order, the
// loading rules, renaming, corrupt packed data, the size limit, failed changes of level and
// copying.
#include "StoreTestSupport.h"
#include "platform/streaming/ReadError.h"
#include "platform/streaming/WriteError.h"
#include "store/ContentLimit.h"
#include "store/DaneErrors.h"
#include "tests/store/SheetLikeDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <typeinfo>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Ties each packing level to the number zlib takes for it and to the header that number leaves at
// the front of the stream. clNone has no row, because a plain item holds no zlib stream.
struct Level
{
    TCompressionLevel level;
    int zlib;
    const char *header; // the zlib stream's first two bytes
};
// The second header byte carries zlib's own record of the level, so the three rows can be told
// apart by it; -1 is zlib's request for its default level. Neither header byte is zero, which lets
// startsWith take the header as a C string.
const Level Levels[] = {
    {clFastest, 1, "\x78\x01"}, {clDefault, -1, "\x78\x9c"}, {clMax, 9, "\x78\xda"}};

QByteArray threeBytes()
{
    return QByteArrayLiteral("abc");
}

// Built on the first call and then shared by the tests that ask for it. Callers get a const
// reference, so a test that needs to hand out a changeable buffer makes its own QByteArray first.
const QByteArray &bigDocument()
{
    static const QByteArray doc = SheetLikeDocument(2607897, 3);
    return doc;
}

// Gives each test a fresh store named "Dane" with one item in it. store has to stay declared above
// item, since members are initialised in that order and item is added to the store's collection.
// The collection releases the item, so a test deletes it only when deletion is what it checks.
class DaneItemTest : public ::testing::Test
{
protected:
    TDane store {QStringLiteral("Dane")};
    TDaneItem *item = store.StoredItems()->Add();

    // Loads through a QBuffer that is gone when the call returns, so whatever the item shows
    // afterwards comes from its own copy. The level set on the item beforehand decides whether the
    // bytes are packed or copied plain.
    void load(const QByteArray &document)
    {
        QByteArray bytes = document;
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        item->LoadFromStream(&source);
    }
};

// An item nobody has loaded. Its ratio is the bare "100%", without decimals, because FileSize is 0
// and there is nothing to divide by. The OnCreate handler is attached after Add has returned, so
// it is not raised by being set.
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
            // A store of its own for each pair, since unpacking at the end of a round leaves the
            // item at clNone and the next round must start from a packing level.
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
                // Asking an empty item for its document still switches it to clNone, although
                // there was nothing to inflate. Loading alone would have left the level as it was
                // set.
                EXPECT_EQ(packed->Compression(), clNone);
                continue;
            }
            EXPECT_TRUE(content.startsWith(level.header));
            EXPECT_EQ(content, packedContent(document, level.zlib));
            // Inflated, the content of "abc" is seven bytes: the length field holding 3, then the
            // three letters. FileSize reports the 3, while Size counts the packed bytes.
            EXPECT_EQ(zlibInflate(content), le32(quint32(document.size())) + document);
            EXPECT_EQ(packed->FileSize(), document.size());
            EXPECT_EQ(packed->Size(), content.size());

            // From here the item is plain: DataStream has replaced the packed content with the
            // document itself and put the position at the start. Size therefore changes to the
            // document's length, and FileSize stays equal to it.
            QBuffer *stream = packed->DataStream();
            EXPECT_EQ(stream->pos(), 0);
            EXPECT_EQ(stream->readAll(), document);
            EXPECT_EQ(packed->Compression(), clNone);
            EXPECT_EQ(packed->Size(), document.size());
            EXPECT_EQ(packed->FileSize(), document.size());
        }
    }
}

// zlib adds a two-byte header and a four-byte checksum, and the length field goes in with the
// document, so three bytes come out longer than they were. The ratio has to go above 100% instead
// of being capped.
TEST_F(DaneItemTest, ThreeByteDocumentPacksLongerThanItself)
{
    item->SetCompression(clMax);
    load(threeBytes());
    EXPECT_GT(item->Size(), 3);
    QLocale::setDefault(QLocale::c());
    EXPECT_GT(item->Ratio().chopped(1).toDouble(), 100.0);
}

// On the plain path nothing is recorded in FileSize, so it stays at 0 and the ratio falls back to
// "100%". Code that needs the length of a plain document has to use Size.
TEST_F(DaneItemTest, PlainLoadCopiesTheSourceAndKeepsFileSize)
{
    item->SetCompression(clNone);
    load(threeBytes());
    EXPECT_EQ(contentOf(*item), threeBytes());
    EXPECT_EQ(item->FileSize(), 0);
    EXPECT_EQ(item->Ratio(), QStringLiteral("100%"));
    EXPECT_EQ(documentOf(*item), threeBytes());
}

// A null source and an empty one are treated alike: the content goes, but the level and the
// FileSize of the former document stay, here 3 beside a Size of 0. No load handler is raised,
// since there is nothing to load.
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
        // Fills the item again so that the second source also meets a document to remove. The fill
        // raises load handlers of its own, hence the clear that follows it.
        load(threeBytes());
        log.calls.clear();
        item->LoadFromStream(source);
        EXPECT_EQ(item->Size(), 0);
        EXPECT_EQ(item->FileSize(), 3);
        EXPECT_EQ(item->Compression(), clMax);
        EXPECT_TRUE(log.calls.isEmpty());
    }
}

// The source stands at 7, from where a plain read would give just "789". The item must hold all
// ten digits, so a load starts from the beginning of the source and callers need not rewind.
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
    // One operation and the handler calls it should leave in the log. The item starts at the given
    // level with the given document, and the action receives it together with a stream from
    // outside.
    struct Case
    {
        const char *what;
        TCompressionLevel start;
        QByteArray document;
        std::function<void(TDaneItem &, QBuffer &)> action;
        QStringList expected;
    };
    // Unpacking and repacking both run as a save into a temporary stream followed by a load from
    // it, which is why they raise four calls. For an empty item the temporary stream stays empty,
    // and loading an empty stream raises nothing, so just the save pair is left. A request that
    // changes nothing, such as the same level or a plain item, raises none.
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
             // The first call leaves the item plain, so the second hands out the content directly
             // and adds nothing to the log.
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

        // Attached after the preparing load, whose own handler calls would otherwise stand in
        // front of the expected ones.
        HandlerLog log(subject);
        // Not empty, because the load case needs bytes to load before its handlers are raised. The
        // buffer is opened for both directions, as it serves as source in one case and as
        // destination in others.
        QByteArray bytes = "xyz";
        QBuffer given(&bytes);
        given.open(QIODevice::ReadWrite);
        // Has to be set before the action runs: the expected texts tell this stream, "(given)",
        // from one the item makes for itself, "(temp)".
        log.given = &given;
        c.action(subject, given);
        EXPECT_EQ(log.calls, c.expected);
    }
}

// A QBuffer opened for reading and writing starts at 0, so the seek to 2 is what keeps "XY". The
// document goes in from there and the position ends after it, 2 + 3 = 5, which lets a caller write
// several things in a row.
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
    // Both ways of writing are tried, since a plain item copies its content and a packed one has
    // to inflate it first.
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
        // A QBuffer opened for reading takes no writes, and so stands in for a destination that
        // fails.
        readOnly.open(QIODevice::ReadOnly);
        log.given = &readOnly;
        EXPECT_THROW(subject.SaveToStream(&readOnly), EWriteError);
        // BeforeSave has already been raised when the write fails, but AfterSave is not. A handler
        // that sets something up in the first cannot count on the second to take it down.
        EXPECT_EQ(log.calls, QStringList({"BeforeSave(given)"}));
    }
}

// Here the item is not empty, yet its document is: the stream inflates to a length field of 0 and
// nothing after it. That is a valid document of no bytes, not a corrupt one, so saving succeeds
// and writes nothing.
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

// Going from plain to packed fills in the FileSize that the plain load left at 0. The content has
// to match, byte for byte, what packing the document directly at zlib level 9 gives, so the way an
// item reached its level leaves no trace.
TEST_F(DaneItemTest, ChangingTheLevelRepacksAndSetsFileSize)
{
    item->SetCompression(clNone);
    load(bigDocument());
    EXPECT_EQ(item->FileSize(), 0);
    item->SetCompression(clMax);
    EXPECT_EQ(contentOf(*item), packedContent(bigDocument(), 9));
    EXPECT_EQ(item->FileSize(), bigDocument().size());
}

// 99 is deliberately not the document's length of 3. If unpacking worked FileSize out afresh, the
// 99 would be lost.
TEST_F(DaneItemTest, UnpackingKeepsFileSize)
{
    item->SetCompression(clMax);
    load(threeBytes());
    {
        // SetFileSize takes effect only while the store is loading. The block must end before the
        // level is changed, as a change made during loading would set the level and leave the
        // bytes packed.
        const LoadingScope loading({&store});
        item->SetFileSize(99);
    }
    item->SetCompression(clNone);
    EXPECT_EQ(item->FileSize(), 99);
    EXPECT_EQ(contentOf(*item), threeBytes());
}

// While the store is loading, FileName, FileSize and the level are taken as given; afterwards the
// first two setters do nothing, and a change of level converts the content again. SetSize has no
// effect in either state, since Size comes from the content.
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
        // The bytes were never unpacked, so the level has to go back to a packing one before
        // loading ends. Left at clNone, it would present the packed bytes as the document.
        item->SetCompression(clMax);
    }
    EXPECT_FALSE(store.IsLoading());
    item->SetFileName(QStringLiteral("Inny.rtf"));
    item->SetFileSize(1);
    item->SetSize(1);
    // Read after FileSize has become 1234, so that the comparison below shows the effect of
    // SetRatio alone.
    const QString ratio = item->Ratio();
    item->SetRatio(QStringLiteral("1%"));
    EXPECT_EQ(item->FileName(), QStringLiteral("Fale.rtf"));
    EXPECT_EQ(item->FileSize(), 1234);
    EXPECT_EQ(item->Size(), packed.size());
    EXPECT_EQ(item->Ratio(), ratio);
}

// Names are compared without regard to letter case, Polish letters included. A new name that
// differs from the item's own in case alone is dropped without an error, while one that matches
// another item's name is refused and leaves the old name in place.
TEST_F(DaneItemTest, Renaming)
{
    TDaneItem *other = store.StoredItems()->Add();
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    item->SetName(QStringLiteral("Prąd stały"));
    other->SetName(QStringLiteral("Optyka"));

    item->SetName(QStringLiteral("PRĄD STAŁY")); // case alone: not taken
    EXPECT_EQ(item->Name(), QStringLiteral("Prąd stały"));

    for (const QString &clash : {QStringLiteral("Optyka"), QStringLiteral("oPTYKA")}) {
        EXPECT_THAT([&] { item->SetName(clash); },
                    ThrowsMessage<Exception>(StrEq("Taka nazwa danych już istnieje")))
            << qPrintable(clash);
        EXPECT_EQ(item->Name(), QStringLiteral("Prąd stały"));
    }
    EXPECT_THROW(other->SetName(QStringLiteral("prąd stały")), Exception);

    // The empty name follows the same rule as the others: the first item may take it, and the
    // second is then refused as a duplicate.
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
    // Flips one bit in the last byte of the checksum that closes a zlib stream. The document
    // itself still inflates in full, so the damage shows only if the stream is read to its very
    // end.
    badChecksum[badChecksum.size() - 1] = char(badChecksum.back() ^ 1);
    QByteArray badHeader = good;
    // The low half of the first byte names the compression method and must be 8 for deflate; with
    // 0 there the stream is refused at once.
    badHeader[0] = 0x00;
    struct Case
    {
        const char *what;
        QByteArray content;
    };
    // The last four rows are valid zlib streams whose inflated bytes do not fit the length field.
    // "ab" is too short to hold the field; the next promises 100 bytes and has 10; 0xFFFFFFF0 is
    // -16 as a signed number; 0x7FFFFFFF asks for 2147483647 bytes where there are three.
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
        // Puts the bytes in as they are, marked clMax, without packing them. A normal load could
        // not produce such contents.
        putRawContent(subject, c.content, clMax);
        HandlerLog log(subject);
        // The second attempt shows that the first left nothing half done: the same error comes
        // from the same bytes.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THAT([&] { subject.DataStream(); },
                        ThrowsMessage<EDecompressionError>(StrEq("error")));
            EXPECT_EQ(subject.Compression(), clMax);
            EXPECT_EQ(contentOf(subject), c.content);
        }
        // One call for each attempt. The failure comes while the document is being saved to the
        // temporary stream, so neither AfterSave nor a load handler is reached.
        EXPECT_EQ(log.calls, QStringList({"BeforeSave(temp)", "BeforeSave(temp)"}));
    }
}

// A document that packs far better than sheets do (1000 : 1) still comes back whole.
TEST_F(DaneItemTest, UnpacksDocumentsOfAnyRatio)
{
    // 12 MiB of one letter and a short ending, 12582918 bytes in all. The ending makes a result
    // that stops early differ from the document even where the rest is uniform.
    const QByteArray document = QByteArray(12 * 1024 * 1024, 'a') + "koniec";
    item->SetCompression(clMax);
    load(document);
    // Confirms that the document really packs by more than 500 to 1, without which the test would
    // prove little about high ratios.
    EXPECT_LT(item->Size() * 500, document.size());
    EXPECT_EQ(documentOf(*item), document);
}

// The length field says 3 and six bytes follow, so the document is "abc" and the rest is ignored
// without an error. The bytes were packed at level 9 but marked clDefault, which does not matter:
// any packing level unpacks the same way.
TEST_F(DaneItemTest, InflatedBytesPastTheDocumentAreDropped)
{
    putRawContent(*item, zlibCompress(le32(3) + "abcdef", 9), clDefault);
    EXPECT_EQ(documentOf(*item), QByteArray("abc"));
}

// Bytes that deflate cannot shrink: packed, they come out longer than they went in.
QByteArray incompressible(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed start gives the same bytes on each run. It must not be zero, because shifting and
    // combining zero yields zero again and the result would pack very well.
    quint32 state = 2463534242u;
    for (char &c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = char(state >> 24);
    }
    return bytes;
}

// A change of level that fails part-way gives the error to the caller and leaves the item as
// it was, byte for byte: level, content, Size and FileSize.
TEST_F(DaneItemTest, AFailedChangeOfLevelKeepsWhatThereWas)
{
    const QByteArray document = incompressible(4000);
    enum class Cause {
        StarvedSource, // the load handler leaves the packer nothing to copy
        PackedTooLong, // the packed form would be longer than an item holds
        DocumentTooLong, // the document itself is (the limit lowered after it was taken in)
    };
    struct Case
    {
        const char *what;
        // from is the level the document is taken in at, and to is the level whose packing has to
        // fail.
        TCompressionLevel from, to;
        Cause cause;
        // Refers to the object typeid returns, which lives as long as the program, so the table
        // can hold a reference to it.
        const std::type_info &error;
    };
    const Case cases[] = {
        {"plain, starved", clNone, clMax, Cause::StarvedSource, typeid(EReadError)},
        {"packed, starved", clFastest, clMax, Cause::StarvedSource, typeid(EReadError)},
        {"plain, packed too long", clNone, clMax, Cause::PackedTooLong, typeid(ECompressionError)},
        {"packed, packed too long", clFastest, clDefault, Cause::PackedTooLong,
         typeid(ECompressionError)},
        {"plain, document too long", clNone, clFastest, Cause::DocumentTooLong,
         typeid(ECompressionError)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDane dane;
        TDaneItem &subject = *addDocument(dane, QStringLiteral("Fale"), document, c.from);
        {
            // Gives FileSize a value that differs from the 4000 bytes of the document, so a failed
            // change that had already updated it would show.
            const LoadingScope loading({&dane});
            subject.SetFileSize(1234);
        }
        const QByteArray content = contentOf(subject);
        const qint32 size = subject.Size();
        // Left empty for the starved cases. For the others the limit is lowered only now, after
        // the document has been taken in under the usual one, and reset ends the lowering before
        // the last check.
        std::optional<ContentLimit::Lowered> lowered;
        // BeforeLoad is raised before the bytes are copied, so a handler that moves the source to
        // its end leaves nothing to read. For the other causes the numbers are 4002, which holds
        // the 4000 bytes but not their packed form with length field, header and checksum (at
        // least 4010), and 3999, one byte short of the document.
        if (c.cause == Cause::StarvedSource)
            subject.SetOnBeforeLoad(
                [](TDaneItem *, QIODevice *source) { source->seek(source->size()); });
        else
            lowered.emplace(c.cause == Cause::PackedTooLong ? document.size() + 2
                                                            : document.size() - 1);
        try {
            subject.SetCompression(c.to);
            ADD_FAILURE() << "no error";
        } catch (const Exception &error) {
            // Compares the exact class of what was thrown. EXPECT_THROW needs the type written in
            // the code and would also accept a derived one.
            EXPECT_EQ(typeid(error), c.error) << typeid(error).name();
        }
        EXPECT_EQ(subject.Compression(), c.from);
        EXPECT_EQ(contentOf(subject), content);
        EXPECT_EQ(subject.Size(), size);
        EXPECT_EQ(subject.FileSize(), 1234);
        // Both have to be gone before the document is read back: an item that is still packed
        // unpacks through the same load handler, which would starve that load too.
        lowered.reset();
        subject.SetOnBeforeLoad({});
        EXPECT_EQ(documentOf(subject), document);
    }
}

// Reports a length of 2 GiB and more without holding any of it; counts the reads asked of it.
class HugeSource : public QIODevice
{
public:
    explicit HugeSource(qint64 length)
        : m_length(length)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_length; }
    int reads = 0;

protected:
    qint64 readData(char *, qint64) override
    {
        ++reads;
        return -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_length;
};

// A source of 2 GiB or more is refused before anything is replaced, whether it would be
// packed or copied plain: the item keeps its document, and Size never wraps.
TEST_F(DaneItemTest, RefusesADocumentOf2GiBOrMoreAndKeepsItsOwn)
{
    struct Case
    {
        TCompressionLevel level;
        qint64 length;
        const std::type_info &error;
    };
    // 2^31 is 2147483648, one more than a qint32 holds. Cut down to 32 bits it would turn into
    // -2147483648, and the length ten bytes above it into -2147483638. The class of the error
    // depends on the path: a plain copy fails as a write, packing as a compression.
    const Case cases[] = {
        {clNone, (qint64(1) << 31) + 10, typeid(EWriteError)},
        {clNone, qint64(1) << 31, typeid(EWriteError)},
        {clMax, (qint64(1) << 31) + 10, typeid(ECompressionError)},
        {clFastest, qint64(1) << 31, typeid(ECompressionError)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        TDane dane;
        TDaneItem &subject = *addDocument(dane, QStringLiteral("Fale"), threeBytes(), c.level);
        const QByteArray content = contentOf(subject);
        const qint32 fileSize = subject.FileSize();
        HandlerLog log(subject);
        HugeSource huge(c.length);
        try {
            subject.LoadFromStream(&huge);
            ADD_FAILURE() << "no error";
        } catch (const Exception &error) {
            EXPECT_EQ(typeid(error), c.error) << typeid(error).name();
            if (c.level == clNone) {
                EXPECT_TRUE(error.message().contains(QString::number(c.length)))
                    << qPrintable(error.message());
            }
        }
        // No reads and no handler calls show that the length is checked before the load begins,
        // which is what lets the item keep its document without having to restore it.
        EXPECT_EQ(huge.reads, 0);
        EXPECT_TRUE(log.calls.isEmpty()) << qPrintable(log.calls.join(u' '));
        EXPECT_EQ(subject.Compression(), c.level);
        EXPECT_EQ(contentOf(subject), content);
        EXPECT_EQ(subject.FileSize(), fileSize);
        EXPECT_EQ(subject.Size(), content.size());
        EXPECT_EQ(dane.Size(), content.size());
        // Stays last, because reading the document of a packed item unpacks it and changes the
        // level and content compared above.
        EXPECT_EQ(documentOf(subject), threeBytes());
    }
}

// The limit itself, lowered: a document of exactly the limit is taken, one byte more is not,
// on both paths; and a record whose content is longer is not read in either.
TEST_F(DaneItemTest, TakesADocumentUpToTheLimitExactly)
{
    // With the limit at 100 the boundary can be tried with small buffers: 100 bytes go in and 101
    // do not.
    const ContentLimit::Lowered lowered(100);
    for (const TCompressionLevel level : {clNone, clMax}) {
        SCOPED_TRACE(int(level));
        TDane dane;
        TDaneItem &subject = *dane.StoredItems()->Add();
        subject.SetCompression(level);
        QByteArray fits(100, 'a');
        QBuffer fitting(&fits);
        fitting.open(QIODevice::ReadOnly);
        subject.LoadFromStream(&fitting);
        QByteArray over(101, 'b');
        QBuffer tooLong(&over);
        tooLong.open(QIODevice::ReadOnly);
        // The class of the error differs between the plain and the packing path, so here it is
        // enough that there is one. The 100 letters loaded before must still be in the item.
        EXPECT_ANY_THROW(subject.LoadFromStream(&tooLong));
        EXPECT_EQ(documentOf(subject), fits);
    }
    TDane dane;
    TDaneItem &subject = *dane.StoredItems()->Add();
    // Content of 101 bytes is refused as it is read in, and the item stays empty.
    EXPECT_THROW(putRawContent(subject, QByteArray(101, 'c'), clNone), EReadError);
    EXPECT_EQ(subject.Size(), 0);
    // 101 equal letters pack to far fewer than 100 bytes, so this content is accepted. The limit
    // is met later, when the document it unpacks to turns out to be 101 bytes long.
    putRawContent(subject, zlibCompress(le32(101) + QByteArray(101, 'd'), 9), clMax);
    EXPECT_THROW(subject.DataStream(), EDecompressionError);
}

// Writes into the stream DataStream lends out, and a save into the item's own stream, stop at
// the limit too: the content never grows past it.
TEST_F(DaneItemTest, TheContentStreamTakesNoWritePastTheLimit)
{
    const ContentLimit::Lowered lowered(10);
    item->SetCompression(clNone);
    load("abcdef");
    // For a plain item the lent stream is the content itself, so what is written to it shows up in
    // Size at once.
    QBuffer *lent = item->DataStream();
    lent->seek(6);
    // 6 + 5 = 11 goes past the limit of 10, and the write is refused whole: no part of it is
    // stored. The next one reaches 10 exactly and is taken.
    EXPECT_EQ(lent->write("12345", 5), -1);
    EXPECT_EQ(lent->write("1234", 4), 4);
    EXPECT_EQ(item->Size(), 10);
    // Saving the ten bytes from position 4 would need 14. The error must come before any byte is
    // written, as the stream being written is also the one being read.
    lent->seek(4);
    EXPECT_THROW(item->SaveToStream(lent), EWriteError);
    EXPECT_EQ(documentOf(*item), QByteArray("abcdef1234"));
}

TEST_F(DaneItemTest, LoadingFromItsOwnStreamKeepsTheDocument)
{
    item->SetCompression(clNone);
    load(threeBytes());
    item->SetCompression(clMax);
    // DataStream runs first, as the argument, and leaves the item plain, so the load is a plain
    // one whose source is the item's own content. Clearing the content before copying would lose
    // the document.
    item->LoadFromStream(item->DataStream());
    EXPECT_EQ(documentOf(*item), threeBytes());
}

// The content is copied as it stands, never repacked, and the level has to remain true for those
// bytes. Between two packing levels the destination keeps its own, since either can unpack the
// content; if one side is plain, it takes the source's.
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
            // Values of the destination's own, set so that the checks can show CopyTo leaves name,
            // FileName and FileSize alone and carries over the tag and the content.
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

// The message names both classes, and a null destination appears in it as "nil". A collection or a
// store is refused too, although both deal in items, and the collection gains nothing from the
// attempt.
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
        EXPECT_THAT([&] { item->CopyTo(c.dest); }, ThrowsMessage<EConvertError>(StrEq(c.message)));
    }
    EXPECT_EQ(store.StoredItems()->Count(), 1);
}

// Deleting an item directly also takes it out of its collection. By the time the handler runs the
// item has left the collection and dropped its content, so a handler cannot look either of them up
// through the sender.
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
    // The checks inside the handler count for nothing if it is never called, so the call itself is
    // checked as well.
    EXPECT_TRUE(raised);
    EXPECT_EQ(store.StoredItems()->Count(), 0);
}

} // namespace

namespace {

// During loading SetCompression changes the level and leaves the bytes alone. DataStream must not
// be held back in the same way, or the caller would receive packed bytes as the document.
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
    // fromRawData makes a QByteArray that points at the vector without copying it. Overwriting the
    // vector after the load would therefore turn the document into "xxx" if the item had kept a
    // share of those bytes.
    QByteArray raw = QByteArray::fromRawData(borrowed.data(), qsizetype(borrowed.size()));
    QBuffer source(&raw);
    source.open(QIODevice::ReadOnly);
    item->LoadFromStream(&source);
    std::fill(borrowed.begin(), borrowed.end(), 'x');
    EXPECT_EQ(documentOf(*item), QByteArray("abc"));
}

} // namespace
