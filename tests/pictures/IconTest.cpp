/*
 * Checks the topic icon's bitmap and mask, then holds the application's .ico and theme PNGs
 * against them. The second fixture derives from the first, so its tests have the topic icon at
 * hand as the reference for the 32-pixel images. The .ico is read twice over, by the byte offsets
 * of its directory and through Qt's own reader, so the file must make sense to both. Other sizes
 * have no reference picture and are checked for size, transparency and being drawn separately.
 */
#include "BitmapFile.h"
#include "Committed.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

class TopicIcon : public ::testing::Test
{
protected:
    TopicIcon()
        : colour(committed("pictures/Ikony.bmp"))
        , mask(committed("pictures/Ikony-mask.bmp"))
    {
    }
    bool transparent(int x, int y) const { return mask.index(x, y) == 1; }
    // Image 0 as the list shows it: colour where the mask is clear.
    QImage colour32() const
    {
        QImage out(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y) {
            // Masked pixels become 0, fully clear, rather than the opaque black that the colour
            // bitmap holds there.
            for (int x = 0; x < 32; ++x)
                out.setPixel(x, y, transparent(x, y) ? 0u : colour.rgb(x, y));
        }
        return out;
    }

    BitmapFile colour;
    BitmapFile mask;
};

TEST_F(TopicIcon, ListHasFourCellsAndAMask)
{
    EXPECT_EQ(colour.width(), 128);
    EXPECT_EQ(colour.height(), 32);
    EXPECT_EQ(colour.bitCount(), 32);
    EXPECT_EQ(colour.u32(30), 0u); // BI_RGB
    EXPECT_EQ(mask.width(), 128);
    EXPECT_EQ(mask.height(), 32);
    EXPECT_EQ(mask.bitCount(), 1);
    // Only the first cell holds an image.
    for (int y = 0; y < 32; ++y) {
        // The strip has room for four 32-pixel cells; columns 32 to 127 must be masked out
        // entirely.
        for (int x = 32; x < 128; ++x)
            EXPECT_TRUE(transparent(x, y));
    }
}

TEST_F(TopicIcon, TransparentPixelsLieAlongTheOutline)
{
    int count = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!transparent(x, y))
                continue;
            ++count;
            // The colour under the mask must be black; the comparison with the .ico below covers
            // these pixels as well.
            EXPECT_EQ(colour.rgb(x, y), qRgb(0, 0, 0)) << x << "," << y;
        }
    }
    EXPECT_NEAR(count, 188, 20);
    // With rows 0, 30 and 31 clear, the drawing keeps to rows 1 to 29.
    for (int x = 0; x < 32; ++x) {
        EXPECT_TRUE(transparent(x, 0));
        EXPECT_TRUE(transparent(x, 30));
        EXPECT_TRUE(transparent(x, 31));
    }
    // Corners curved, the narrow glass middles with gaps above, between and below.
    for (QPoint p : {QPoint(0, 1), QPoint(31, 1), QPoint(0, 29), QPoint(31, 29), QPoint(16, 1),
                     QPoint(16, 14), QPoint(16, 15), QPoint(16, 29)})
        EXPECT_TRUE(transparent(p.x(), p.y())) << p.x() << "," << p.y();
    // The ends and the glass are solid.
    for (QPoint p :
         {QPoint(3, 8), QPoint(28, 8), QPoint(3, 22), QPoint(28, 22), QPoint(8, 8), QPoint(8, 22)})
        EXPECT_FALSE(transparent(p.x(), p.y())) << p.x() << "," << p.y();
}

TEST_F(TopicIcon, LiquidsAreGreenAboveAndOrangeBelow)
{
    // Left of the letters, in the middle of each tube's glass.
    const QRgb green = colour.rgb(8, 9);
    const QRgb orange = colour.rgb(8, 24);
    EXPECT_GT(qGreen(green), qRed(green) + 40);
    EXPECT_GT(qGreen(green), qBlue(green) + 40);
    // Orange needs its channels in falling steps: (230, 130, 30) passes, while a yellow such as
    // (230, 220, 30) fails because red is only 10 above green.
    EXPECT_GT(qRed(orange), qGreen(orange) + 40);
    EXPECT_GT(qGreen(orange), qBlue(orange) + 30);
}

class ApplicationIcon : public TopicIcon
{
protected:
    ApplicationIcon()
        : ico(committed("icons/wzornik.ico"))
    {
    }
    BitmapFile image(int i) const
    {
        // The directory has a 6-byte header and 16-byte entries with the image's offset at byte 12
        // of each, so image 1 has its offset at 6 + 16 + 12 = 34.
        const int offset = static_cast<int>(BitmapFile(ico, 0).u32(6 + 16 * i + 12));
        // The copy still holds the whole file, so u16 and u32 on it count from the file's start;
        // only the header, palette and pixel calls follow the offset.
        return BitmapFile(ico, offset);
    }
    QByteArray ico;
};

TEST_F(ApplicationIcon, IcoHoldsTwo256ColourImages)
{
    // Offset 0 holds the directory and not a bitmap header, so only the raw u16 and u32 reads are
    // used on this one.
    const BitmapFile dir(ico, 0);
    EXPECT_EQ(dir.u16(0), 0);
    EXPECT_EQ(dir.u16(2), 1); // icon
    ASSERT_EQ(dir.u16(4), 2);
    const int sizes[] = {32, 48};
    for (int i = 0; i < 2; ++i) {
        const int entry = 6 + 16 * i;
        const int n = sizes[i];
        EXPECT_EQ(uchar(ico[entry]), n);
        EXPECT_EQ(uchar(ico[entry + 1]), n);
        EXPECT_EQ(uchar(ico[entry + 2]), 0); // 256 colours
        EXPECT_EQ(dir.u16(entry + 4), 1); // planes
        EXPECT_EQ(dir.u16(entry + 6), 8); // bits a pixel
        const quint32 bytes = dir.u32(entry + 8);
        const quint32 offset = dir.u32(entry + 12);
        // Header, 256 palette entries, one byte a pixel, and mask rows padded to 4 bytes: 2216
        // bytes for 32 pixels and 3752 for 48.
        EXPECT_EQ(bytes, 40u + 1024u + quint32(n * n + n * ((n + 31) / 32) * 4));
        EXPECT_LE(offset + bytes, quint32(ico.size()));

        const BitmapFile img = image(i);
        EXPECT_EQ(img.u32(offset), 40u);
        EXPECT_EQ(img.width(), n);
        EXPECT_EQ(img.height(), 2 * n); // colour and mask
        EXPECT_EQ(img.bitCount(), 8);
        EXPECT_EQ(img.paletteSize(), 256);
    }
}

TEST_F(ApplicationIcon, Its32PixelImageIsTheTopicIcon)
{
    const BitmapFile img = image(0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(img.iconMaskBit(x, y), transparent(x, y));
            // The row count has to be given, because the header's height is 64 with the mask; the
            // default would place row 0 among the wrong bytes.
            EXPECT_EQ(img.paletteColour(img.index(x, y, 32)), colour.rgb(x, y));
        }
    }
    const BitmapFile big = image(1);
    int clear = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The bit adds 0 or 1, so this counts the masked pixels, of which 375 to 455 are
            // accepted.
            clear += big.iconMaskBit(x, y);
            if (big.iconMaskBit(x, y)) {
                EXPECT_EQ(big.paletteColour(big.index(x, y, 48)), qRgb(0, 0, 0));
            }
        }
    }
    EXPECT_NEAR(clear, 415, 40);
}

TEST_F(ApplicationIcon, AnotherReaderSeesTheSameIcon)
{
    // Qt's own .ico reader: both images, the mask as alpha, the topic icon's colours.
    QBuffer buffer(&ico);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 2);
    QList<QSize> sizes;
    QImage first;
    for (int i = 0; i < 2; ++i) {
        // Picks the image explicitly, so that read() does not depend on where the previous one
        // left the reader.
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        sizes.append(image.size());
        if (i == 0)
            first = image;
    }
    EXPECT_EQ(sizes, QList<QSize>({QSize(32, 32), QSize(48, 48)}));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = first.pixel(x, y);
            EXPECT_EQ(qAlpha(p), transparent(x, y) ? 0 : 255);
            if (!transparent(x, y)) {
                // Compares alpha as well, since both values are opaque here. Colours under clear
                // pixels are left out, as only their alpha matters.
                EXPECT_EQ(p, colour.rgb(x, y));
            }
        }
    }
}

TEST_F(ApplicationIcon, ThemeIconsComeInEverySize)
{
    for (int n : {16, 24, 32, 48, 64, 128, 256}) {
        QImage png;
        ASSERT_TRUE(png.loadFromData(
            committed(QString("icons/hicolor/%1x%1/apps/wzornik.png").arg(n)), "PNG"))
            << n;
        EXPECT_EQ(png.size(), QSize(n, n));
        EXPECT_TRUE(png.hasAlphaChannel()) << n;
        EXPECT_EQ(qAlpha(png.pixel(n / 2, 0)), 0) << n; // the gap above the glass
        if (n > 32) {
            // Drawn at its size: far from the 32-pixel icon blown up.
            const QImage blown = colour32().scaled(n, n);
            int differ = 0;
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x)
                    differ += png.pixel(x, y) != blown.pixel(x, y);
            }
            EXPECT_GT(differ, n * n / 5) << n;
        }
        // Only the 32-pixel image has an exact counterpart in the topic icon, so the others stop
        // here.
        if (n != 32)
            continue;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb p = png.pixel(x, y);
                EXPECT_EQ(qAlpha(p), transparent(x, y) ? 0 : 255);
                if (!transparent(x, y)) {
                    EXPECT_EQ(p | 0xff000000, colour.rgb(x, y));
                }
            }
        }
    }
}

} // namespace
