/*
 * Checks how bitmaps, metafiles, PNG and JPEG data, hex digits and image files are turned into
 * pixels or bytes, and how broken input is refused. Most input is built in memory: put16 and put32
 * write the fields, dib makes a bitmap from them, stretchDib wraps it in a record, and metafileOf
 * puts a header before the records. Broken input is often a good array with bytes overwritten at
 * fixed offsets, so a change to the layout the builders write must be carried over to those
 * offsets. The picture decoders report failure by throwing PictureError, while the image readers
 * return a null image.
 */
#include "platform/richedit/PictureDecoder.h"

#include "SheetGenerator.h"
#include "platform/richedit/DibDecoder.h"
#include "platform/richedit/ImageReading.h"
#include "platform/richedit/MetafileDecoder.h"
#include "platform/richedit/PictureError.h"
#include "tests/support/CaseName.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Low byte first, as both bitmaps and metafiles store numbers: 0x020C goes out as 0C 02. Bits
// above the sixteenth are dropped.
void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// The wide parameter takes list sizes, unsigned constants and negative heights alike; the low four
// bytes are written, so -2 becomes FE FF FF FF.
void put32(QByteArray &out, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A DIB with a BITMAPINFOHEADER; rows given top row first, padded here.
QByteArray dib(int width, int height, int bits, const QList<QByteArray> &topFirstRows,
               const QList<QRgb> &palette = {}, bool topDown = false, int compression = 0)
{
    // Rows are filled up to a multiple of four bytes. Two pixels of 24 bits are 48 bits, (48 + 31)
    // / 32 = 2 words, so 8 bytes for 6 bytes of colour; nine pixels of 1 bit take 4 bytes.
    const int stride = (width * bits + 31) / 32 * 4;
    QByteArray out;
    // The header is 40 bytes long. Tests below overwrite its width at offset 4, its bits a pixel
    // at 14 and its number of colours at 32.
    put32(out, 40);
    put32(out, width);
    // A negative height is how the format says that the top row is stored first.
    put32(out, topDown ? -height : height);
    put16(out, 1);
    put16(out, bits);
    put32(out, compression);
    put32(out, 0);
    put32(out, 3780);
    put32(out, 3780);
    put32(out, palette.size());
    put32(out, 0);
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    // Goes by the rows given, not by the height, so a test can claim a huge bitmap and still pass
    // no more than a header.
    for (int i = 0; i < topFirstRows.size(); ++i) {
        // Without topDown the rows are stored last to first: of two rows, index 1 is written
        // before index 0.
        QByteArray row = topFirstRows[topDown ? i : topFirstRows.size() - 1 - i];
        row.resize(stride, '\0');
        out.append(row);
    }
    return out;
}

QImage decodeDib(const QByteArray &bytes)
{
    return DibDecoder::decode(
        {reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())});
}

// The view owns nothing, so the array must outlive its use. A temporary will do within a single
// statement; a decoder kept in a variable needs a named array.
std::span<const uint8_t> span(const QByteArray &bytes)
{
    return {reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())};
}

struct DibCase
{
    const char *name;
    QByteArray data;
    QSize size;
    // The two corners are enough to show rows or columns in the wrong order: in the 2 x 2 cases,
    // swapped rows would put blue here in place of red.
    QRgb topLeft;
    QRgb bottomRight;
};

// GoogleTest prints the case by its name, not as the bytes of the struct.
void PrintTo(const DibCase &c, std::ostream *out)
{
    *out << c.name;
}

class DibCases : public ::testing::TestWithParam<DibCase>
{
};

TEST_P(DibCases, DecodesPixelsInDisplayOrder)
{
    const DibCase &c = GetParam();
    const QImage image = decodeDib(c.data);
    // Stops the test on a wrong size, since reading pixels outside the image, or from a null one,
    // would tell nothing.
    ASSERT_EQ(image.size(), c.size) << c.name;
    EXPECT_EQ(image.pixel(0, 0), c.topLeft) << c.name;
    EXPECT_EQ(image.pixel(c.size.width() - 1, c.size.height() - 1), c.bottomRight) << c.name;
}

// qRgb sets full alpha and the comparison includes it, so a decoded pixel must be opaque even
// where the fourth byte of a 32-bit pixel is zero.
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// Lengths are given because the pixel bytes contain zeros. In 16 bits, 00 7C is 0x7C00, the top
// five colour bits, so red, and 1F 00 is the low five, blue. In 4 bits the high half comes first:
// 21 00 gives colours 2, 1 and 0. In 1 bit the ninth pixel is the top bit of the second byte,
// which shows that reading moves on past the first.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, DibCases,
    ::testing::Values(
        // 24 bits: blue, green, red bytes; the last stored row is the top one.
        DibCase {"24 bits",
                 dib(2, 2, 24,
                     {QByteArray("\x00\x00\xff\x00\xff\x00", 6),
                      QByteArray("\xff\x00\x00\xff\xff\xff", 6)}),
                 QSize(2, 2), Red, White},
        DibCase {"24 bits top-down",
                 dib(2, 2, 24,
                     {QByteArray("\x00\x00\xff\x00\xff\x00", 6),
                      QByteArray("\xff\x00\x00\xff\xff\xff", 6)},
                     {}, true),
                 QSize(2, 2), Red, White},
        DibCase {"32 bits", dib(2, 1, 32, {QByteArray("\xff\x00\x00\x00\x00\xff\x00\x00", 8)}),
                 QSize(2, 1), Blue, Green},
        DibCase {"16 bits 5-5-5", dib(2, 1, 16, {QByteArray("\x00\x7c\x1f\x00", 4)}), QSize(2, 1),
                 Red, Blue},
        DibCase {"8 bits", dib(3, 1, 8, {QByteArray("\x02\x01\x00", 3)}, {Black, White, Green}),
                 QSize(3, 1), Green, Black},
        DibCase {"4 bits", dib(3, 1, 4, {QByteArray("\x21\x00", 2)}, {Black, Red, Blue}),
                 QSize(3, 1), Blue, Black},
        DibCase {"1 bit", dib(9, 1, 1, {QByteArray("\x80\x80", 2)}, {Black, White}), QSize(9, 1),
                 White, White},
        // A short colour table: the missing entries read as black, not out of bounds.
        DibCase {"short colour table", dib(2, 1, 8, {QByteArray("\x00\xff", 2)}, {Red}),
                 QSize(2, 1), Red, Black}),
    NameCaseByItsName());

TEST(DibDecoder, RejectsWhatItCannotRead)
{
    // Two padded rows of 8 bytes after the 40-byte header make 56 bytes. The cut by one byte below
    // loses padding alone, and must still be refused.
    const QByteArray good = dib(2, 2, 24, {QByteArray(6, '\0'), QByteArray(6, '\0')});
    QByteArray badHeader = good;
    badHeader[0] = 13;
    QByteArray zeroWidth = good;
    zeroWidth[4] = 0;
    QByteArray oddBits = good;
    oddBits[14] = 7;
    // Eight bits can index 256 colours, so the count written below is one too many.
    QByteArray hugeTable = dib(2, 1, 8, {QByteArray(2, '\0')});
    hugeTable[32] = char(0x01);
    hugeTable[33] = char(0x01); // 257 colours
    const QList<std::pair<const char *, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"header cut short", good.left(20)},
        {"header size", badHeader},
        {"zero width", zeroWidth},
        {"absurd size", dib(100000, 100000, 24, {})},
        {"bits a pixel", oddBits},
        {"run-length on 24 bits",
         dib(2, 2, 24, {QByteArray(6, '\0'), QByteArray(6, '\0')}, {}, false, 1)},
        {"colour table too large", hugeTable},
        {"pixels cut short", good.left(good.size() - 1)},
    };
    for (const auto &[name, data] : cases)
        EXPECT_THROW(decodeDib(data), PictureError) << name;
}

// The size counts 16-bit words and includes the record's own three: two for the size, one for the
// function. Four bytes of parameters give 3 + 2 = 5. Parameters must have an even length, as an
// odd byte would be left out of the count.
QByteArray metafileRecord(int function, const QByteArray &parameters)
{
    QByteArray out;
    put32(out, 3 + parameters.size() / 2);
    put16(out, function);
    return out + parameters;
}

// Writes an 18-byte header, nine words, so the first record starts at offset 18, where a later
// test overwrites its size. The closing record has function 0 and no parameters; endRecord leaves
// it out to make a file that simply stops.
QByteArray metafileOf(const QList<QByteArray> &records, bool endRecord = true)
{
    QByteArray body;
    for (const QByteArray &r : records)
        body += r;
    if (endRecord)
        body += metafileRecord(0, {});
    QByteArray out;
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    put32(out, 9 + body.size() / 2);
    put16(out, 0);
    put32(out, 0);
    put16(out, 0);
    return out + body;
}

// Metafile parameters are stored in reverse, so height comes before width.
QByteArray windowExt(int width, int height)
{
    QByteArray p;
    put16(p, height);
    put16(p, width);
    return metafileRecord(0x020C, p);
}

// The fields take 22 bytes, again height before width and y before x, and the bitmap follows at
// once. Source and target sizes are separate, so one pixel can be stretched over a large area.
QByteArray stretchDib(const QByteArray &bitmap, QSize source, QRect target)
{
    QByteArray p;
    put32(p, 0x00CC0020);
    put16(p, 0);
    put16(p, source.height());
    put16(p, source.width());
    put16(p, 0);
    put16(p, 0);
    put16(p, target.height());
    put16(p, target.width());
    put16(p, target.y());
    put16(p, target.x());
    return metafileRecord(0x0F43, p + bitmap);
}

TEST(MetafileDecoder, DrawsTheSheetsPictureScaledToItsGoalSize)
{
    const QByteArray wmf = SheetGenerator::metafile(QSize(40, 10), 7);
    const DecodedPicture picture =
        PictureDecoder::decode(PictureKind::WindowsMetafile, span(wmf), QSize(20, 5));
    // The source size stays that of the metafile; the goal size affects the image alone.
    EXPECT_EQ(picture.sourceSize, QSize(40, 10));
    EXPECT_EQ(picture.image.size(), QSize(20, 5));
}

TEST(MetafileDecoder, PlacesEachBitmapByTheWindowMapping)
{
    const QByteArray red = dib(1, 1, 24, {QByteArray("\x00\x00\xff", 3)});
    const QByteArray green = dib(1, 1, 24, {QByteArray("\x00\xff\x00", 3)});
    // An unknown record (a brush) between them is stepped over by its size.
    const QByteArray wmf =
        metafileOf({windowExt(200, 100), stretchDib(red, {1, 1}, {0, 0, 100, 100}),
                    metafileRecord(0x02FC, QByteArray(8, '\x11')),
                    stretchDib(green, {1, 1}, {100, 0, 100, 100})},
                   false);
    // The 200 x 100 window is drawn at a tenth of its size, so red covers columns 0 to 9 and green
    // 10 to 19. The tested pixels lie well inside each half, away from the seam. The file has no
    // closing record, so the reader must also accept the end of the data.
    const QImage image = MetafileDecoder(span(wmf)).render(QSize(20, 10));
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixel(2, 5), Red);
    EXPECT_EQ(image.pixel(17, 5), Green);
}

TEST(MetafileDecoder, ToleratesAPlaceableHeader)
{
    QByteArray placeable;
    put32(placeable, 0x9AC6CDD7);
    // Brings the extra header to 22 bytes; the usual one starts right after it.
    placeable += QByteArray(18, '\0');
    const QByteArray wmf = placeable +
        metafileOf({windowExt(1, 1),
                    stretchDib(dib(1, 1, 24, {QByteArray("\x00\xff\x00", 3)}), {1, 1},
                               {0, 0, 1, 1})});
    EXPECT_EQ(MetafileDecoder(span(wmf)).render(QSize(3, 3)).pixel(1, 1), Green);
}

TEST(MetafileDecoder, StepsOverAWindowRecordTooShortForItsPoint)
{
    // One word where two belong: the record is skipped as an unknown one would be, and the
    // bitmap after it is still drawn, mapped by its own bounds.
    const QByteArray wmf = metafileOf(
        {metafileRecord(0x020C, QByteArray("\x05\x00", 2)), metafileRecord(0x020B, QByteArray()),
         stretchDib(dib(1, 1, 24, {QByteArray("\x00\xff\x00", 3)}), {1, 1}, {0, 0, 1, 1})});
    const MetafileDecoder metafile {span(wmf)};
    ASSERT_EQ(metafile.bitmaps().size(), 1);
    // Neither short record may leave a half-read window behind, so the bitmap has none.
    EXPECT_TRUE(metafile.bitmaps().first().window.isNull());
    EXPECT_EQ(metafile.render(QSize(2, 2)).pixel(1, 1), Green);
}

TEST(MetafileDecoder, RejectsBrokenHeadersAndRecords)
{
    QByteArray zeroRecord = metafileOf({windowExt(1, 1)});
    // Taken at its word, a record of size zero would never let the reader move on to the next.
    zeroRecord[18] = 0; // the record's size in words
    QByteArray pastEnd = metafileOf({windowExt(1, 1)});
    // 127 words are 254 bytes, far beyond the 34 bytes of this file.
    pastEnd[18] = char(0x7F);
    const QList<std::pair<const char *, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"header cut short", metafileOf({}).left(10)},
        {"not a metafile", QByteArray(40, 'x')},
        {"record of no size", zeroRecord},
        {"record past the end", pastEnd},
        {"bitmap cut short",
         metafileOf({stretchDib(dib(2, 2, 24, {QByteArray(6, 0), QByteArray(6, 0)}).left(50),
                                {2, 2}, {0, 0, 2, 2})})},
    };
    for (const auto &[name, data] : cases)
        EXPECT_THROW(MetafileDecoder {span(data)}, PictureError) << name;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(PictureDecoder, DecodesPngAndJpegAndScalesSmoothly)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, Black);
    source.setPixel(1, 0, White);
    const DecodedPicture png =
        PictureDecoder::decode(PictureKind::Png, span(encoded(source, "PNG")), QSize(8, 2));
    EXPECT_EQ(png.sourceSize, QSize(2, 1));
    ASSERT_EQ(png.image.size(), QSize(8, 2));
    // Smooth scaling blends the two pixels between them.
    const int middle = qGray(png.image.pixel(4, 0));
    // Pixel 4 of 8 lies where black meets white. Picking the nearest source pixel would give
    // exactly 0 or 255.
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 255);

    // With an empty goal size the picture keeps its own. The source image is never filled, so
    // nothing but the size can be checked.
    const DecodedPicture jpeg = PictureDecoder::decode(
        PictureKind::Jpeg, span(encoded(QImage(16, 8, QImage::Format_RGB32), "JPEG")), QSize());
    EXPECT_EQ(jpeg.image.size(), QSize(16, 8));
}

TEST(PictureDecoder, RejectsBrokenAndAbsurdPngWithoutAllocatingIt)
{
    QByteArray png = encoded(QImage(1, 1, QImage::Format_RGB32), "PNG");
    // Width and height in the header claim 100000 x 100000 pixels.
    QByteArray huge = png;
    // 100000 is 0x000186A0, and PNG stores it high byte first. The casts are needed because 0x86
    // and 0xA0 don't fit a signed char.
    const char big[] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xA0)};
    // Width follows the 8-byte signature and the chunk's length and type, 4 bytes each, so it
    // starts at 16 and height at 20.
    huge.replace(16, 4, QByteArray(big, 4));
    huge.replace(20, 4, QByteArray(big, 4));
    EXPECT_THROW(PictureDecoder::decode(PictureKind::Png, span(huge), QSize()), PictureError);
    EXPECT_THROW(PictureDecoder::decode(PictureKind::Png, span(png.left(30)), QSize()),
                 PictureError);
    // The bytes are a good PNG, yet the kind given decides: the decoder must not fall back on what
    // the data looks like.
    EXPECT_THROW(PictureDecoder::decode(PictureKind::Emf, span(png), QSize()), PictureError);
}

} // namespace

#include "platform/richedit/HexDecoder.h"

namespace {

TEST(HexDecoder, DecodesDigitsSplitAnywhereAndIgnoresLineEnds)
{
    const std::string hex = "0a1B\r\n ff 7\r\n0"
                            "c3";
    const QByteArray expected("\x0a\x1b\xff\x70\xc3", 5);
    // Cuts at both ends are included, so either part may be empty. A cut inside a pair, such as
    // between 0 and a, means that the first digit must be kept until the next call. The digits 7
    // and 0 are parted by a line end as well, and still make 0x70.
    for (size_t cut = 0; cut <= hex.size(); ++cut) {
        HexDecoder decoder;
        decoder.feed(std::string_view(hex).substr(0, cut));
        decoder.feed(std::string_view(hex).substr(cut));
        EXPECT_EQ(decoder.bytes(), expected) << "cut at " << cut;
        EXPECT_FALSE(decoder.halfByteLeft());
    }
    // The third digit has no partner: it is reported as left over and adds no byte.
    HexDecoder odd;
    odd.feed("abc");
    EXPECT_EQ(odd.bytes(), QByteArray("\xab"));
    EXPECT_TRUE(odd.halfByteLeft());
}

} // namespace

// Images read with the format their signature names, and any other as Qt finds it.
TEST(ImageReading, DecodesEachFormatByItsSignature)
{
    QImage original(7, 5, QImage::Format_RGB32);
    original.fill(QColor(20, 120, 220));
    for (const char *format : {"PNG", "JPEG", "BMP", "PPM"}) {
        SCOPED_TRACE(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(original.save(&buffer, format));
        const QImage read = DecodeImage(bytes);
        ASSERT_EQ(read.size(), original.size());
        // JPEG keeps the colour near enough.
        const QColor colour = read.pixelColor(3, 2);
        // Red and blue are far apart, 20 against 220, so swapped channels would show up here.
        EXPECT_NEAR(colour.red(), 20, 3);
        EXPECT_NEAR(colour.blue(), 220, 3);
        // Cut short after its signature, it is no image, whatever the format.
        EXPECT_TRUE(DecodeImage(bytes.left(12)).isNull());
    }
    EXPECT_TRUE(DecodeImage(QByteArray()).isNull());
    // The signature is right but no chunk follows, so a match on the signature alone must not
    // count as an image.
    EXPECT_TRUE(DecodeImage("\x89PNG\r\n\x1a\n but not a picture").isNull());
}

TEST(ImageReading, ReadsAFileOnlyAsTheFormatItIsToldOf)
{
    QImage original(4, 3, QImage::Format_RGB32);
    original.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(original.save(&buffer, "PNG"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Named as a BMP, holding a PNG: read as told, it is no BMP.
    const QString path = dir.filePath(QStringLiteral("obraz.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    // Writes may still sit in QFile's buffer; closing puts them on disk before the file is read by
    // its path.
    file.close();
    EXPECT_TRUE(ReadImageFile(path, "bmp").isNull());
    // The same file reads well once the right format is named, so the failure above came from the
    // format and not from the data.
    EXPECT_EQ(ReadImageFile(path, "png").size(), QSize(4, 3));
    // A file that doesn't exist gives a null image too, just like one of the wrong format.
    EXPECT_TRUE(ReadImageFile(dir.filePath(QStringLiteral("brak.bmp")), "bmp").isNull());
}
