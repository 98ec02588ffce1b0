// The one little-endian reader: values in the Windows byte order, and every read that would
// pass the end raising the format's error with what was expected and where, before it moves.
#include "platform/core/LittleEndianReader.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ::testing::ThrowsMessage;

// Joins what was expected and where into one text, so that a case can check both with a single
// comparison.
struct ShortRead : std::runtime_error
{
    ShortRead(const QString &what, qsizetype at)
        : std::runtime_error(QStringLiteral("%1 at %2").arg(what).arg(at).toStdString())
    {
    }
};

// The failure policy given to the reader template. `raise` must not return, since a failed read
// has no value to hand back.
struct TestFailure
{
    [[noreturn]] static void raise(const QString &what, qsizetype at) { throw ShortRead(what, at); }
};

using Reader = LittleEndianReader<TestFailure>;

TEST(LittleEndianReader, ReadsTheWindowsByteOrder)
{
    // Low bytes come first: 01 02 reads as 0x0201, and FE FF FF FF as -2. The first four reads
    // take 2 + 2 + 4 + 4 = 12 bytes; peekU8 leaves the position there, so u8 returns the same 9.
    const QByteArray data("\x01\x02\xFF\xFF\x78\x56\x34\x12\xFE\xFF\xFF\xFF\x09", 13);
    Reader in(data);
    EXPECT_EQ(in.u16("a"), 0x0201);
    EXPECT_EQ(in.i16("b"), -1);
    EXPECT_EQ(in.u32("c"), 0x12345678u);
    EXPECT_EQ(in.i32("d"), -2);
    EXPECT_EQ(in.peekU8("e"), 9);
    EXPECT_EQ(in.position(), 12);
    EXPECT_EQ(in.u8("e"), 9);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(in.rest().empty());
}

struct ShortCase
{
    const char *name;
    int size; // bytes of input
    std::function<void(Reader &)> read;
    std::string error;
    qsizetype positionAfter; // the failed read itself takes nothing
};

TEST(LittleEndianReader, AShortReadRaisesTheFormatsErrorAndMovesNothing)
{
    // In "after a good read", u32 takes four of the five bytes and u16 finds one left, so the
    // error names 4 and the position stays 4. A negative count must be refused like one that is
    // too large, or skip would move backwards.
    const ShortCase cases[] = {
        {"u8 at the end", 0, [](Reader &r) { r.u8("tag"); }, "tag at 0", 0},
        {"u16 of one byte", 1, [](Reader &r) { r.u16("width"); }, "width at 0", 0},
        {"u32 of three bytes", 3, [](Reader &r) { r.u32("size"); }, "size at 0", 0},
        {"i64 of seven bytes", 7, [](Reader &r) { r.i64("date"); }, "date at 0", 0},
        {"after a good read", 5,
         [](Reader &r) {
             r.u32("one");
             r.u16("two");
         },
         "two at 4", 4},
        {"bytes past the end", 4, [](Reader &r) { r.bytes(5, "pixels"); }, "pixels at 0", 0},
        {"a negative count", 4, [](Reader &r) { r.skip(-1, "record"); }, "record at 0", 0},
        {"peek at the end", 2,
         [](Reader &r) {
             r.skip(2, "x");
             r.peekU8("next");
         },
         "next at 2", 2},
    };
    for (const ShortCase &c : cases) {
        // The filler value does not matter, as only the number of bytes decides these cases.
        const QByteArray data(c.size, '\x11');
        Reader in(data);
        EXPECT_THAT([&] { c.read(in); }, ThrowsMessage<ShortRead>(c.error)) << c.name;
        EXPECT_EQ(in.position(), c.positionAfter) << c.name;
        // What is left must agree with the position: 5 - 4 = 1 byte after the good read.
        EXPECT_EQ(in.rest().size(), size_t(c.size - c.positionAfter)) << c.name;
    }
}

} // namespace
