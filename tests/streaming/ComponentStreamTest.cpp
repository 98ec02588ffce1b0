// The component-stream reader and writer: value tags, strings in their encodings, limits,
// errors, the loading mark and the dump.
#include "platform/streaming/ComponentDumper.h"
#include "platform/streaming/ComponentReader.h"
#include "platform/streaming/ComponentWriter.h"
#include "platform/streaming/LoadingScope.h"
#include "platform/streaming/ReadError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// Puts the one-byte tag before the payload without checking that the two fit, so the tests can
// build malformed values too.
QByteArray tagged(ValueType type, const QByteArray &payload)
{
    return QByteArray(1, char(type)) + payload;
}

// Low byte first: 10 becomes 0A 00 00 00.
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The cases sit on both sides of each signed range, and `bytes` counts the tag. 127 still fits one
// byte, so it takes 1 + 1 = 2; 128 does not and takes 1 + 2 = 3. 2^31 is one past the largest
// 32-bit value and takes 1 + 8 = 9.
TEST(ComponentWriter, IntegersTakeTheSmallestTag)
{
    struct Case
    {
        qint64 value;
        ValueType type;
        int bytes;
    };
    const Case cases[] = {{0, ValueType::Int8, 2},
                          {127, ValueType::Int8, 2},
                          {-128, ValueType::Int8, 2},
                          {128, ValueType::Int16, 3},
                          {-129, ValueType::Int16, 3},
                          {32767, ValueType::Int16, 3},
                          {32768, ValueType::Int32, 5},
                          {std::numeric_limits<qint32>::min(), ValueType::Int32, 5},
                          {std::numeric_limits<qint32>::max(), ValueType::Int32, 5},
                          {qint64(1) << 31, ValueType::Int64, 9}};
    for (const Case &c : cases) {
        ComponentWriter writer;
        writer.writeInteger(c.value);
        ASSERT_EQ(writer.data().size(), c.bytes) << c.value;
        ComponentReader reader(writer.data());
        // Peeking leaves the tag in place, which readInteger needs to learn the width.
        EXPECT_EQ(reader.peekValueType(), c.type);
        EXPECT_EQ(reader.readInteger(QStringLiteral("x")), c.value);
        EXPECT_TRUE(reader.bytes().atEnd());
    }
}

// String has a one-byte length, so 255 characters are its limit and 256 move to LString. Text
// beyond ASCII goes out as UTF-8 even when short. The last case is one character stored as two
// UTF-16 units in a QString, so the round trip covers surrogate pairs as well.
TEST(ComponentWriter, StringsTakeTheirTagByContent)
{
    struct Case
    {
        QString text;
        ValueType type;
    };
    const Case cases[] = {{QString(), ValueType::String},
                          {QStringLiteral("2,35%"), ValueType::String},
                          {QString(255, u'a'), ValueType::String},
                          {QString(256, u'a'), ValueType::LString},
                          {QStringLiteral("Prąd stały"), ValueType::Utf8String},
                          {QStringLiteral("\U0001D6D1"), ValueType::Utf8String}};
    for (const Case &c : cases) {
        ComponentWriter writer;
        writer.writeString(c.text);
        ComponentReader reader(writer.data());
        EXPECT_EQ(reader.peekValueType(), c.type) << qPrintable(c.text);
        EXPECT_EQ(reader.readString(QStringLiteral("x")), c.text);
        EXPECT_TRUE(reader.bytes().atEnd());
    }
}

// What older writers made: code page 1250 in String and LString, UTF-16 in WString.
TEST(ComponentReader, ReadsLegacyStringEncodings)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    // Literals are split where a letter that is also a hex digit follows an escape, as the "d"
    // after \xb9, because the escape would swallow it. String has a one-byte length (0A for ten
    // characters), the others a 32-bit one. WString counts units, not bytes: 2 stands before four
    // bytes, where 05 01 is U+0105. Byte 81 has no letter in code page 1250 and must come back as
    // U+0081.
    const Case cases[] = {
        {tagged(ValueType::String,
                "\x0aPr\xb9"
                "d sta\xb3y"),
         QStringLiteral("Prąd stały")},
        {tagged(ValueType::LString, le32(4) + "\x8c\x9f\xa5\xb5"), QStringLiteral("ŚźĄµ")},
        {tagged(ValueType::String, QByteArray("\x02\x81\x80", 3)), QStringLiteral("\u0081€")},
        {tagged(ValueType::WString, le32(2) + QByteArray("\x05\x01\x42\x01", 4)),
         QStringLiteral("ął")},
        {tagged(ValueType::Utf8String, le32(2) + "\xc4\x85"), QStringLiteral("ą")},
    };
    for (const Case &c : cases) {
        ComponentReader reader(c.bytes);
        EXPECT_EQ(reader.readString(QStringLiteral("x")), c.text);
    }
}

TEST(ComponentReader, ScalarValues)
{
    // 1.5 as an 80-bit extended number: mantissa C000000000000000, exponent 3FFF.
    const QByteArray extended = QByteArray(7, '\0') + QByteArray("\xc0\xff\x3f", 3);
    struct Case
    {
        QByteArray bytes;
        ValueType type;
        double real;
        QStringList set;
    };
    // Single 40200000 is 1.25 * 2 = 2.5. Currency is a 64-bit integer in ten-thousandths: 10 27 is
    // 0x2710 = 10000, so 1.0. A set is a run of length-prefixed names closed by an empty one,
    // hence the extra zero byte. The Set and True cases also check that `real` stays 0, and the
    // others that `set` stays empty.
    const Case cases[] = {
        {tagged(ValueType::Extended, extended), ValueType::Extended, 1.5, {}},
        {tagged(ValueType::Single, QByteArray("\x00\x00\x20\x40", 4)), ValueType::Single, 2.5, {}},
        {tagged(ValueType::Currency, QByteArray("\x10\x27\0\0\0\0\0\0", 8)),
         ValueType::Currency,
         1.0,
         {}},
        {tagged(ValueType::Set,
                QByteArray("\x06"
                           "fsBold"
                           "\x08"
                           "fsItalic",
                           16) +
                    '\0'),
         ValueType::Set,
         0,
         {"fsBold", "fsItalic"}},
        {tagged(ValueType::True, {}), ValueType::True, 0, {}},
    };
    for (const Case &c : cases) {
        ComponentReader reader(c.bytes);
        // readScalar expects the tag to be consumed already and reads the payload alone, so this
        // order matters.
        const ValueType type = reader.readValueType();
        const StreamValue value = reader.readScalar(type);
        EXPECT_EQ(value.type, c.type);
        EXPECT_DOUBLE_EQ(value.real, c.real);
        EXPECT_EQ(value.set, c.set);
        EXPECT_TRUE(reader.bytes().atEnd());
    }
}

// Lengths that claim more than the stream holds fail before anything is allocated for them.
TEST(ComponentReader, ShortOrLyingInputIsAnErrorNamingWhatWasExpected)
{
    struct Case
    {
        QByteArray bytes;
        const char *message;
    };
    // Positions count from the tag: after one tag byte and a four-byte length, the missing binary
    // bytes are reported at 5; after a one-byte length, the string at 2. The wide string claims
    // 2^31 units, whose byte count would wrap to 0 in 32 bits. The set holds its whole "abc" but
    // ends before the closing empty name. 21 is one past the highest tag.
    const Case cases[] = {
        {tagged(ValueType::Binary, le32(0xFFFFFFFFu) + "abc"),
         "Stream read error: binary bytes expected at byte 5"},
        {tagged(ValueType::WString, le32(0x80000000u)),
         "Stream read error: wide string units expected"},
        {tagged(ValueType::LString, le32(10) + "abc"),
         "Stream read error: long string bytes expected"},
        {tagged(ValueType::Int32, "ab"), "Stream read error: 32-bit integer expected at byte 1"},
        {tagged(ValueType::String,
                "\x09"
                "abc"),
         "Stream read error: string expected at byte 2"},
        {tagged(ValueType::Set,
                "\x03"
                "abc"),
         "Stream read error: set element expected"},
        {QByteArray(1, char(21)), "Stream read error: value tag (0 to 20, found 21)"},
        {QByteArray(), "Stream read error: value tag expected at byte 0"},
    };
    for (const Case &c : cases) {
        ComponentReader reader(c.bytes);
        // Only the start is compared, so a case can leave off the tail of a message, such as the
        // byte position.
        EXPECT_THAT([&] { reader.skipValue(); }, ThrowsMessage<EReadError>(StartsWith(c.message)));
    }
}

TEST(ComponentReader, NestingIsBounded)
{
    // Every List tag has its end mark, so the input is well formed at both depths and only the
    // nesting can make it fail. One level under the limit must be read to the last byte; the deep
    // one must throw instead of recursing on.
    for (const int depth : {ComponentReader::MaxDepth - 1, 100000}) {
        const QByteArray bytes = QByteArray(depth, char(ValueType::List)) + QByteArray(depth, '\0');
        ComponentReader reader(bytes);
        if (depth < ComponentReader::MaxDepth) {
            EXPECT_NO_THROW(reader.skipValue());
            EXPECT_TRUE(reader.bytes().atEnd());
        } else {
            EXPECT_THROW(reader.skipValue(), EReadError);
        }
    }
    // Objects nested in objects, the same way.
    QByteArray objects = "TPF0";
    // Each five bytes are a class name "T", an object name "o" and the end of an empty property
    // list, so the next header reads as a child of this one.
    for (int i = 0; i < 1000; ++i)
        objects += QByteArray("\x01T\x01o\x00", 5);
    ComponentReader reader(objects);
    reader.readSignature();
    // skipObjectBody starts behind a header, so the signature and the first header are taken
    // beforehand.
    reader.readObjectHeader();
    EXPECT_THROW(reader.skipObjectBody(), EReadError);
}

TEST(ComponentReader, ObjectHeaderFlagsAndCollectionOrder)
{
    ComponentWriter writer;
    writer.beginCollection();
    writer.beginCollectionItem();
    writer.writePropertyName(QStringLiteral("Tag"));
    writer.writeInteger(1);
    // The first call ends the item, the second the collection.
    writer.endList();
    writer.endList();
    // An inherited child with its position (flags F3, position 2), then a collection item that
    // carries an order value in front of its List tag.
    QByteArray bytes = QByteArray("\xf3\x02\x02\x05TDane\x04"
                                  "Dane",
                                  14);
    QByteArray collection = writer.data();
    // Index 1 is just behind the Collection tag. 02 07 is an Int8 of 7, the order value that
    // nextCollectionItem has to step over.
    collection.insert(1, QByteArray("\x02\x07", 2));
    const QByteArray stream = bytes + collection; // the reader keeps a view of it
    ComponentReader reader(stream);
    const ObjectHeader header = reader.readObjectHeader();
    // F3 is a prefix byte: its high half marks it as one and its low half holds the flags, 3. The
    // child position follows as a tagged integer.
    EXPECT_EQ(header.flags, 3);
    EXPECT_EQ(header.childPosition, 2);
    EXPECT_EQ(header.className, QStringLiteral("TDane"));
    EXPECT_EQ(header.name, QStringLiteral("Dane"));
    // No property name stands before the collection in this stream, so it is read straight after
    // the header.
    reader.readCollectionStart(QStringLiteral("StoredItems"));
    ASSERT_TRUE(reader.nextCollectionItem());
    EXPECT_EQ(reader.readPropertyName(), QStringLiteral("Tag"));
    EXPECT_EQ(reader.readInt32(QStringLiteral("Tag")), 1);
    EXPECT_TRUE(reader.endOfList());
    // Taking the false answer also consumes the collection's end mark, which is why the reader is
    // then at the end.
    EXPECT_FALSE(reader.nextCollectionItem());
    EXPECT_TRUE(reader.bytes().atEnd());
}

TEST(ComponentDumper, PrintsEveryValueWithItsType)
{
    ComponentWriter w;
    w.writeSignature();
    w.beginObject(QStringLiteral("TMenuGL"), QStringLiteral("MenuGL"));
    // Closes the root's empty property list; the object begun next is therefore its child.
    w.endList();
    w.beginObject(QStringLiteral("TDane"), QStringLiteral("Dane"));
    w.writePropertyName(QStringLiteral("Ratio"));
    w.writeString(QStringLiteral("2,50%"));
    w.writePropertyName(QStringLiteral("StoredItems"));
    w.beginCollection();
    w.beginCollectionItem();
    w.writePropertyName(QStringLiteral("Compression"));
    w.writeIdent(QStringLiteral("clMax"));
    w.writePropertyName(QStringLiteral("Name"));
    w.writeString(QStringLiteral("Prąd \"stały\""));
    w.writePropertyName(QStringLiteral("StoredItem"));
    // Longer than the dump prints, so the expected line gives the full length and cuts the bytes
    // off with dots.
    w.writeBinary(QByteArray(30, '\x7f'));
    w.endList();
    w.endList();
    w.writePropertyName(QStringLiteral("Left"));
    w.writeInteger(300);
    // Three lists are still open: Dane's properties, Dane's children and the root's children,
    // closed in that order.
    w.endList();
    w.endList();
    w.endList();
    const QString expected =
        QStringLiteral("TPF0\n"
                       "object MenuGL: TMenuGL\n"
                       "  object Dane: TDane\n"
                       "    Ratio = String \"2,50%\"\n"
                       "    StoredItems = Collection\n"
                       "      item\n"
                       "        Compression = Ident clMax\n"
                       "        Name = Utf8String \"Prąd \\\"stały\\\"\"\n"
                       "        StoredItem = Binary 30 bytes 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f "
                       "7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f ...\n"
                       "      end\n"
                       "    end\n"
                       "    Left = Int16 300\n"
                       "  end\n"
                       "end\n");
    EXPECT_EQ(ComponentDumper().dump(w.data()), expected);

    // The first 40 bytes end inside the value of Ratio, after its first character. The dumper is a
    // named object here because the text printed up to the error is fetched from it after the
    // throw.
    ComponentDumper truncated;
    EXPECT_THROW(truncated.dump(w.data().left(40)), EReadError);
    EXPECT_TRUE(
        truncated.partialText().startsWith(QStringLiteral("TPF0\nobject MenuGL: TMenuGL\n")));
}

TEST(LoadingScope, MarksUntilTheOutermostScopeEndsEvenOnError)
{
    TComponent a, b;
    try {
        // A null entry in the list must be accepted.
        const LoadingScope outer({&a, &b, nullptr});
        EXPECT_TRUE(a.IsLoading());
        {
            // Ends at once, and must not clear the mark that the outer scope still holds on `a`.
            const LoadingScope inner({&a});
        }
        EXPECT_TRUE(a.IsLoading());
        EXPECT_TRUE(b.IsLoading());
        // Unwinding destroys `outer` before the handler runs, so the marks are gone by the checks
        // below.
        throw EReadError(QStringLiteral("Stream read error"));
    } catch (const EReadError &) {
    }
    EXPECT_FALSE(a.IsLoading());
    EXPECT_FALSE(b.IsLoading());
}

} // namespace
