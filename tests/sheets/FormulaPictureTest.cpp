// The picture wrapping: metafile and bitmap layout, the size words, reading pictures back.

#include "FormulaPicture.h"

#include "DensePng.h"
#include "FormulaBitmap.h"
#include "SheetPictures.h"
#include "SheetSource.h"
#include "platform/core/LittleEndianReader.h"

#include <QtEndian>

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Error policy handed to LittleEndianReader as its template argument. A read beyond the bytes
// becomes std::out_of_range, so a metafile that came out too short fails its test instead of
// yielding a made-up value.
struct FieldPastTheEnd
{
    [[noreturn]] static void raise(const QString &what, qsizetype)
    {
        throw std::out_of_range(what.toStdString());
    }
};

// Reads at an absolute byte offset: each call builds a new reader and skips from the start, so
// fields can be checked in any order. The result is widened to 32 bits to compare with unsigned
// literals.
uint32_t u16(const QByteArray &b, qsizetype at)
{
    LittleEndianReader<FieldPastTheEnd> in(b);
    in.skip(at, "field offset");
    return in.u16("16-bit field");
}

uint32_t u32(const QByteArray &b, qsizetype at)
{
    LittleEndianReader<FieldPastTheEnd> in(b);
    in.skip(at, "field offset");
    return in.u32("32-bit field");
}

// 3 x 2 pixels: rows of 9 bytes, padded to 12. Every pixel distinct, so order shows.
QImage smallImage()
{
    // For example, the bottom-left pixel (0, 1) is red 1, green 101, blue 210, and the top-left
    // one has blue 200. The byte checks on the stored rows rely on these values.
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(10 * x + 1, 100 + y, 200 + x + 10 * y));
    }
    return image;
}

TEST(FormulaPicture, MetafileRecordsFollowTheLayout)
{
    const QImage image = smallImage();
    const QByteArray wmf = FormulaPicture::metafile(image);
    // A 40-byte bitmap header and two padded rows make 64 bytes. The blit record is counted in
    // 16-bit words: 3 for size and function, 11 for parameters, 32 for the bitmap, 46 in all. The
    // whole metafile is then 18 + 10 + 10 + 92 + 6 = 136 bytes.
    const int dibBytes = 40 + 12 * 2;
    const int blitWords = 3 + 11 + dibBytes / 2;
    ASSERT_EQ(wmf.size(), 18 + 10 + 10 + 2 * blitWords + 6);

    // Header: memory metafile, 9 header words, version 0300h, size in words, no objects,
    // the largest record.
    EXPECT_EQ(u16(wmf, 0), 1u);
    EXPECT_EQ(u16(wmf, 2), 9u);
    EXPECT_EQ(u16(wmf, 4), 0x0300u);
    EXPECT_EQ(u32(wmf, 6), uint32_t(wmf.size() / 2));
    EXPECT_EQ(u16(wmf, 10), 0u);
    // The blit record, at 46 words, outgrows the two 5-word window records and the 3-word end
    // record, so its size is the maximum the header must give.
    EXPECT_EQ(u32(wmf, 12), uint32_t(blitWords));
    EXPECT_EQ(u16(wmf, 16), 0u);

    // \picw and \pich of 3 x 2 pixels: 79 and 52 hundredths of a millimetre.
    const int org = 18, ext = 28, blit = 38;
    EXPECT_EQ(u32(wmf, org), 5u);
    EXPECT_EQ(u16(wmf, org + 4), 0x020bu);
    EXPECT_EQ(u32(wmf, org + 6), 0u);
    EXPECT_EQ(u32(wmf, ext), 5u);
    EXPECT_EQ(u16(wmf, ext + 4), 0x020cu);
    EXPECT_EQ(u16(wmf, ext + 6), 52u); // y extent first
    EXPECT_EQ(u16(wmf, ext + 8), 79u);

    EXPECT_EQ(u32(wmf, blit), uint32_t(blitWords));
    EXPECT_EQ(u16(wmf, blit + 4), 0x0f43u);
    EXPECT_EQ(u32(wmf, blit + 6), 0x00cc0020u); // SRCCOPY
    EXPECT_EQ(u16(wmf, blit + 10), 0u); // DIB_RGB_COLORS
    // Heights come before widths and y before x. The destination, 52 by 79, equals the window
    // extent set above, so the bitmap fills the picture exactly.
    const uint32_t params[] = {2, 3, 0, 0, 52, 79, 0, 0}; // source h, w, y, x; destination
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(u16(wmf, blit + 12 + 2 * i), params[i]) << "parameter " << i;

    // The bitmap starts after the 6 bytes of size and function and the 22 bytes of parameters.
    const int dib = blit + 28;
    EXPECT_EQ(u32(wmf, dib), 40u);
    EXPECT_EQ(u32(wmf, dib + 4), 3u);
    EXPECT_EQ(u32(wmf, dib + 8), 2u); // bottom-up
    EXPECT_EQ(u16(wmf, dib + 12), 1u);
    EXPECT_EQ(u16(wmf, dib + 14), 24u);
    EXPECT_EQ(u32(wmf, dib + 16), 0u);
    // The image size counts the padding: two rows of 12 bytes, not 2 x 9.
    EXPECT_EQ(u32(wmf, dib + 20), 24u);
    EXPECT_EQ(u32(wmf, dib + 24), 3780u);
    EXPECT_EQ(u32(wmf, dib + 28), 3780u);
    EXPECT_EQ(u32(wmf, dib + 32), 0u);
    // The first row stored is the image's bottom row, blue-green-red, then two pad bytes.
    const int pixels = dib + 40;
    EXPECT_EQ(uchar(wmf[pixels]), 210);
    EXPECT_EQ(uchar(wmf[pixels + 1]), 101);
    EXPECT_EQ(uchar(wmf[pixels + 2]), 1);
    EXPECT_EQ(uchar(wmf[pixels + 9]), 0);
    // The second stored row starts a full 12 bytes on, and is the image's top row. Its first byte
    // is the blue of pixel (0, 0), so a wrong row order or stride shows here.
    EXPECT_EQ(uchar(wmf[pixels + 12]), 200);

    EXPECT_EQ(u32(wmf, wmf.size() - 6), 3u);
    EXPECT_EQ(u16(wmf, wmf.size() - 2), 0u);
}

TEST(FormulaPicture, SizeWords)
{
    struct Case
    {
        QSize pixels, metric, goal;
    };
    // Metric sizes are hundredths of a millimetre at 3780 pixels per metre, cut off: 112 x 100000
    // / 3780 = 2962.96 gives 2962. Goals are 15 twips a pixel, up to a width of 3915. At 262
    // pixels the width would be 3930, so the height shrinks with it: 600 x 3915 / 3930 = 597.7,
    // rounded to 598.
    const Case cases[] = {
        {{112, 36}, {2962, 952}, {1680, 540}},
        {{261, 171}, {6904, 4523}, {3915, 2565}},
        {{262, 40}, {6931, 1058}, {3915, 598}}, // reduced, aspect kept
        {{428, 171}, {11322, 4523}, {3915, 1564}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormulaPicture::metricSize(c.pixels), c.metric) << c.pixels.width();
        EXPECT_EQ(FormulaPicture::goalSize(c.pixels), c.goal) << c.pixels.width();
    }
}

TEST(FormulaPicture, GroupCarriesHexLinesOf78DigitsAndReadsBack)
{
    const QImage image = smallImage();
    const QByteArray group = FormulaPicture::rtfGroup(image);
    ASSERT_TRUE(
        group.startsWith("{\\pict\\wmetafile8\\picw79\\pich52\\picwgoal45\\pichgoal30\r\n"));
    ASSERT_TRUE(group.endsWith("\r\n}"));
    // Drops the control words' line and the closing CR, LF and brace. Splitting at LF leaves a CR
    // on every line but the last, which is why only those are chopped below.
    const QList<QByteArray> lines = group.mid(group.indexOf('\n') + 1).chopped(3).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        const QByteArray line = last ? lines[i] : lines[i].chopped(1);
        EXPECT_EQ(line, line.toLower());
        // The 136 bytes give 272 hex digits: three full lines of 78 and a last one of 38.
        EXPECT_TRUE(last ? line.size() <= 78 : line.size() == 78) << i;
    }
    const QList<FormulaPictures> back = SheetPictures::read("{\\rtf1 " + group + "\\par}");
    ASSERT_EQ(back.size(), 1);
    // QImage equality compares the format as well as the pixels, so the reader has to return
    // Format_RGB32 too.
    EXPECT_EQ(back[0].screen, image);
    EXPECT_TRUE(back[0].densePng.isEmpty());
}

TEST(SheetPictures, RejectsMalformedPictures)
{
    const QByteArray wmf = FormulaPicture::metafile(smallImage());
    // QByteArray shares its data until written to; the non-const data() detaches the copy, so each
    // damaged variant leaves wmf intact for the next. Offset 38 + 28 + 4 is the width field in the
    // bitmap header.
    QByteArray hugeBitmap = wmf;
    qToLittleEndian<quint32>(100000, hugeBitmap.data() + 38 + 28 + 4);
    QByteArray zeroRecord = wmf;
    qToLittleEndian<quint32>(0, zeroRecord.data() + 18);
    // Offset 38 + 28 + 8 is the bitmap's height. Three rows would need 36 bytes of pixels where
    // the record carries 24.
    QByteArray rowsPastRecord = wmf;
    qToLittleEndian<quint32>(3, rowsPastRecord.data() + 38 + 28 + 8 + 0);
    const QByteArray cases[] = {
        wmf.left(17), // header cut short
        wmf.left(60), // bitmap record cut short
        hugeBitmap, // absurd width
        zeroRecord, // a record of no size would loop forever
        rowsPastRecord, // more rows than the record holds
        wmf.left(18) + wmf.mid(wmf.size() - 6), // no bitmap at all
    };
    for (const QByteArray &c : cases)
        EXPECT_THROW(SheetPictures::readMetafile(c), PictureError);
    // The first has a character that is no hex digit; the second stops at an odd digit with its
    // group still open.
    EXPECT_THROW(SheetPictures::read("{\\pict\\wmetafile8\r\n0g}"), PictureError);
    EXPECT_THROW(SheetPictures::read("{\\pict\\wmetafile8\r\n010"), PictureError);
}

TEST(FormulaBitmap, TrimsQuantisesAndAlignsTopLeft)
{
    // A 40 x 8 block of ink at four times the resolution, off-centre on a large page, with a
    // half-covered column at its right edge.
    QImage rendered(400, 200, QImage::Format_Grayscale8);
    rendered.fill(255);
    for (int y = 100; y < 132; ++y) {
        for (int x = 200; x < 362; ++x)
            rendered.setPixel(x, y, x < 360 ? qRgb(0, 0, 0) : qRgb(128, 128, 128));
    }
    const QImage out = FormulaBitmap::fromRendering(rendered, 4);
    // The 40 x 8 ink with its margins is smaller than the minimum canvas, so the minimum decides
    // the size. The ink stays at the top left, and the padding goes to the right and below.
    EXPECT_EQ(out.size(), QSize(FormulaBitmap::MinWidth, FormulaBitmap::MinHeight));
    const int top = FormulaBitmap::Margin;
    EXPECT_EQ(out.pixel(FormulaBitmap::Margin, top), FormulaBitmap::Ink);
    EXPECT_EQ(out.pixel(FormulaBitmap::Margin - 1, top), FormulaBitmap::Paper);
    EXPECT_EQ(out.pixel(FormulaBitmap::Margin, top - 1), FormulaBitmap::Paper);
    // The column just after the 40 full ones covers rendered columns 360 to 363, of which two are
    // grey and two are white. Its average falls between ink and paper, and must then land exactly
    // on one of the levels.
    const QRgb edge = out.pixel(FormulaBitmap::Margin + 40, top);
    EXPECT_NE(edge, FormulaBitmap::Ink);
    EXPECT_NE(edge, FormulaBitmap::Paper);
    bool isLevel = false;
    for (int l = 0; l < FormulaBitmap::Levels; ++l)
        isLevel = isLevel || edge == FormulaBitmap::levelColour(l);
    EXPECT_TRUE(isLevel);

    // A flat formula and a tall one start the same margin below the top; a flat one's padding
    // to the minimum height lies below its ink.
    for (const int rows : {3, 8, 40}) {
        QImage block(400, 400, QImage::Format_Grayscale8);
        block.fill(255);
        for (int y = 37; y < 37 + rows * 4; ++y) {
            for (int x = 20; x < 60; ++x)
                block.setPixel(x, y, qRgb(0, 0, 0));
        }
        // Reduction follows the page's own grid of 4, not the ink's first row. With 3 rows, the
        // ink spans y 37 to 48 and touches the cells starting at 36, 40, 44 and 48: four rows, the
        // outer two only partly covered.
        const QImage b = FormulaBitmap::fromRendering(block, 4);
        const int inkRows = rows + 1; // 37 straddles a row
        EXPECT_EQ(b.height(),
                  std::max(FormulaBitmap::MinHeight, inkRows + 2 * FormulaBitmap::Margin))
            << rows;
        EXPECT_EQ(b.pixel(FormulaBitmap::Margin + 2, FormulaBitmap::Margin - 1),
                  FormulaBitmap::Paper)
            << rows;
        EXPECT_NE(b.pixel(FormulaBitmap::Margin + 2, FormulaBitmap::Margin), FormulaBitmap::Paper)
            << rows;
        EXPECT_NE(b.pixel(FormulaBitmap::Margin + 2, FormulaBitmap::Margin + inkRows - 1),
                  FormulaBitmap::Paper)
            << rows;
        for (int y = FormulaBitmap::Margin + inkRows; y < b.height(); ++y)
            EXPECT_EQ(b.pixel(FormulaBitmap::Margin + 2, y), FormulaBitmap::Paper) << rows;
    }

    // With no ink there is nothing to trim to, so an empty rendering is an error and not an empty
    // picture.
    QImage blank(40, 40, QImage::Format_Grayscale8);
    blank.fill(255);
    EXPECT_THROW(FormulaBitmap::fromRendering(blank, 4), SourceError);
    // Ink across all of this is 500 pixels wide at screen size, and has to be refused rather than
    // returned.
    QImage wide(4 * 500, 40, QImage::Format_Grayscale8);
    wide.fill(0);
    EXPECT_THROW(FormulaBitmap::fromRendering(wide, 4), SourceError);
}

TEST(FormulaBitmap, TheDensePictureLiesOverTheScreenPicture)
{
    // The same block as above: the dense picture is the same canvas four times over, its ink
    // starting four times as far in, the half-covered column a grey of its own palette.
    QImage rendered(400, 200, QImage::Format_Grayscale8);
    rendered.fill(255);
    for (int y = 100; y < 132; ++y) {
        for (int x = 200; x < 362; ++x)
            rendered.setPixel(x, y, x < 360 ? qRgb(0, 0, 0) : qRgb(128, 128, 128));
    }
    QImage dense;
    const QImage screen = FormulaBitmap::fromRendering(rendered, 4, &dense);
    ASSERT_EQ(dense.size(), screen.size() * 4);
    ASSERT_EQ(dense.format(), QImage::Format_Indexed8);
    EXPECT_EQ(dense.colorCount(), FormulaBitmap::DenseLevels);
    EXPECT_EQ(dense.color(0), FormulaBitmap::Paper);
    EXPECT_EQ(dense.color(FormulaBitmap::DenseLevels - 1), FormulaBitmap::Ink);
    const int left = FormulaBitmap::Margin * 4, top = FormulaBitmap::Margin * 4;
    EXPECT_EQ(dense.pixelIndex(left, top), FormulaBitmap::DenseLevels - 1);
    EXPECT_EQ(dense.pixelIndex(left - 1, top), 0);
    EXPECT_EQ(dense.pixelIndex(left, top - 1), 0);
    EXPECT_EQ(dense.pixelIndex(left + 159, top + 31), FormulaBitmap::DenseLevels - 1);
    EXPECT_EQ(dense.pixelIndex(left + 160, top), 7); // 127/255 of 15 levels, 7.47, rounded
    // The grey is two rendered columns wide, and the dense picture keeps them apart from the white
    // next to them, where the screen picture averages all four into one pixel.
    EXPECT_EQ(dense.pixelIndex(left + 162, top), 0);
    EXPECT_EQ(dense.pixelIndex(left, top + 32), 0);
}

TEST(DensePng, DecodesToTheSamePixelsPaletteAndDensity)
{
    // Odd widths pack a half byte at the row's end; rows of every kind make the filters differ.
    for (const int width : {1, 7, 64, 333}) {
        QImage image(width, 23, QImage::Format_Indexed8);
        QList<QRgb> palette;
        for (int i = 0; i < 16; ++i)
            palette.append(qRgb(255 - i * 14, 255 - i * 15, 255 - i * 14));
        image.setColorTable(palette);
        // On an indexed image setPixel takes a palette index. The top rows change at every pixel,
        // the middle ones hold runs of five, and the last ones are a single colour.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, y < 8 ? (x * 7 + y) % 16 : y < 16 ? (x / 5) % 16 : 0);
        }
        // 15120 dots per metre is four times the metafile's 3780, matching a dense picture of four
        // times the pixels.
        const QByteArray png = DensePng::encode(image, 15120);
        // The bit depth and colour type follow the 8-byte signature, the chunk's length and name
        // (8 bytes), and the width and height (8 bytes), hence offset 24.
        EXPECT_EQ(png.mid(24, 2), QByteArray("\x04\x03", 2)) << "4 bits, palette";
        QImage back;
        ASSERT_TRUE(back.loadFromData(png, "PNG")) << width;
        EXPECT_EQ(back.dotsPerMeterX(), 15120);
        EXPECT_EQ(back.dotsPerMeterY(), 15120);
        // Both sides are converted because the decoder may choose another pixel format; the
        // colours have to match, not the storage.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
                  image.convertToFormat(QImage::Format_RGB32))
            << width;
        EXPECT_TRUE(DensePng::encode(image, 15120) == png) << "the same bytes each time";
    }
    QImage rgb(4, 4, QImage::Format_RGB32);
    EXPECT_THROW(DensePng::encode(rgb, 15120), SourceError);
    QImage many(4, 4, QImage::Format_Indexed8);
    // Four bits index 16 colours at most, so a palette of 17 is one too many even though no pixel
    // uses the last.
    many.setColorTable(QList<QRgb>(17, qRgb(0, 0, 0)));
    EXPECT_THROW(DensePng::encode(many, 15120), SourceError);
}

TEST(SheetPictures, PairsEachDensePictureWithItsMetafile)
{
    const QImage screen = smallImage();
    QImage dense(screen.size() * 4, QImage::Format_Indexed8);
    // fill(1) writes the palette index, so the whole dense picture is black.
    dense.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    dense.fill(1);
    const QByteArray png = DensePng::encode(dense, 15120);
    const QByteArray pair = FormulaPicture::rtfGroups(screen, png, QStringLiteral("a·b = c₁"),
                                                      QStringLiteral("a\\cdot b = c_1"));
    // The properties' braces and escapes stand inside the dense picture's group.
    EXPECT_TRUE(pair.contains("{\\sv a\\'b7b = c\\u8321?}"));
    EXPECT_TRUE(pair.contains("{\\sv a\\\\cdot b = c_1}"));
    const QList<FormulaPictures> back =
        SheetPictures::read("{\\rtf1 " + pair + "\\par " + FormulaPicture::rtfGroup(screen) + "}");
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].screen, screen);
    EXPECT_TRUE(back[0].densePng == png);
    EXPECT_EQ(back[1].screen, screen);
    EXPECT_TRUE(back[1].densePng.isEmpty()) << "a metafile alone has no dense picture";
    // A dense picture must be followed by its metafile.
    const QByteArray alone = pair.left(pair.indexOf("{\\nonshppict"));
    EXPECT_THROW(SheetPictures::read("{\\rtf1 " + alone + "}"), PictureError);
    // A metafile further on does not make up for it: here another dense picture comes where the
    // first one's metafile should be.
    EXPECT_THROW(SheetPictures::read("{\\rtf1 " + alone + alone + pair + "}"), PictureError);
}

TEST(FormulaBitmap, LevelsRunFromPaperToInk)
{
    EXPECT_EQ(FormulaBitmap::levelColour(0), FormulaBitmap::Paper);
    EXPECT_EQ(FormulaBitmap::levelColour(FormulaBitmap::Levels - 1), FormulaBitmap::Ink);
    // Strictly falling red values also prove that no two levels share a colour.
    for (int l = 1; l < FormulaBitmap::Levels; ++l)
        EXPECT_LT(qRed(FormulaBitmap::levelColour(l)), qRed(FormulaBitmap::levelColour(l - 1)));
}

} // namespace
