/*
 * Checks the strip of button images and its 1-bit mask: their format, the shape of the discs, and
 * how the images of one button differ. Both files are read afresh for each test, and two helpers
 * turn an image number and a position within its cell into strip coordinates. The twelve images
 * come in threes, normal, hover and pressed, so a test takes the normal one as base and reaches
 * the others by adding 1 or 2.
 */
#include "BitmapFile.h"
#include "Committed.h"

#include <QColor>
#include <QPoint>

#include <gtest/gtest.h>

namespace {

// Alpha is 255 here because BitmapFile::rgb gives opaque colours and the comparisons take in all
// 32 bits.
constexpr QRgb Fuchsia = 0xffff00ff;

class ButtonStrip : public ::testing::Test
{
protected:
    ButtonStrip()
        : strip(committed("pictures/Przyciski.bmp"))
        , mask(committed("pictures/Przyciski-mask.bmp"))
    {
    }
    QRgb pixel(int image, int x, int y) const
    {
        // Four cells of 22 pixels a row: image 7 is in column 3 of row 1, so its corner is at (66,
        // 22).
        return strip.rgb((image % 4) * 22 + x, (image / 4) * 22 + y);
    }
    bool transparent(int image, int x, int y) const
    {
        return mask.index((image % 4) * 22 + x, (image / 4) * 22 + y) == 1;
    }
    static bool grey(QRgb c) { return std::abs(qRed(c) - qBlue(c)) < 12; }

    BitmapFile strip;
    BitmapFile mask;
};

TEST_F(ButtonStrip, FilesHaveTheStripFormat)
{
    EXPECT_EQ(strip.width(), 88);
    EXPECT_EQ(strip.height(), 88);
    EXPECT_EQ(strip.bitCount(), 32);
    EXPECT_EQ(strip.u32(30), 0u); // BI_RGB
    EXPECT_EQ(strip.bytes().size(), 54 + 88 * 88 * 4);
    EXPECT_EQ(mask.width(), 88);
    EXPECT_EQ(mask.height(), 88);
    EXPECT_EQ(mask.bitCount(), 1);
    // 62 is 14 + 40 bytes of headers and two palette entries of 4; a row of 88 bits pads to 12
    // bytes.
    EXPECT_EQ(mask.bytes().size(), 62 + 12 * 88);
}

TEST_F(ButtonStrip, EveryImageIsADiscOf392PixelsUnderOneMask)
{
    for (int image = 0; image < 12; ++image) {
        int opaque = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 22; ++x) {
                EXPECT_EQ(transparent(image, x, y), transparent(0, x, y)) << image;
                // Holds both ways: each masked pixel is fuchsia, and no pixel of the disc may be.
                EXPECT_EQ(transparent(image, x, y), pixel(image, x, y) == Fuchsia) << image;
                opaque += !transparent(image, x, y);
            }
        }
        EXPECT_EQ(opaque, 392) << image;
        EXPECT_EQ(pixel(image, 0, 0), Fuchsia);
        EXPECT_EQ(pixel(image, 0, 21), Fuchsia); // the image buttons' transparent colour
    }
    // The disc is round: symmetric under mirroring and a quarter turn.
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 22; ++x) {
            EXPECT_EQ(transparent(0, x, y), transparent(0, 21 - x, y));
            // Swapping x and y together with the mirroring above gives the quarter turns and the
            // vertical mirroring too.
            EXPECT_EQ(transparent(0, x, y), transparent(0, y, x));
        }
    }
    // The last row of cells is empty.
    for (int y = 66; y < 88; ++y) {
        for (int x = 0; x < 88; ++x) {
            EXPECT_EQ(mask.index(x, y), 1);
            EXPECT_EQ(strip.rgb(x, y), Fuchsia);
        }
    }
}

TEST_F(ButtonStrip, PressedIsNormalAndHoverOnlyLightensTheDisc)
{
    for (int base : {0, 3, 6, 9}) {
        int differ = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 22; ++x) {
                const QRgb normal = pixel(base, x, y);
                const QRgb hover = pixel(base + 1, x, y);
                // Stands before the skip below so that the pressed image is compared at every
                // pixel, not just where hover differs.
                EXPECT_EQ(pixel(base + 2, x, y), normal) << base;
                if (hover == normal)
                    continue;
                ++differ;
                const int raised[] = {qRed(hover) - qRed(normal), qGreen(hover) - qGreen(normal),
                                      qBlue(hover) - qBlue(normal)};
                for (int r : raised) {
                    EXPECT_GE(r, 0) << base;
                    EXPECT_LE(r, 35) << base;
                }
            }
        }
        // At most the 392 pixels of the disc can change, and up to 63 of them may stay as they
        // were, as the strong glyph colours tested below do.
        EXPECT_GE(differ, 329) << base;
        EXPECT_LE(differ, 392) << base;
    }
}

TEST_F(ButtonStrip, NormalDiscsAreDarkGreyAndTheGlyphsKeepTheirColour)
{
    for (int base : {0, 3, 6, 9}) {
        // Along the rim, away from any glyph: dark grey.
        for (QPoint p : {QPoint(11, 1), QPoint(1, 11), QPoint(20, 11), QPoint(11, 20)}) {
            const QColor c(pixel(base, p.x(), p.y()));
            EXPECT_TRUE(grey(c.rgb())) << base;
            EXPECT_LT(c.lightness(), 130) << base;
        }
    }
    // The glyph's strong colour: red for Close, blue for Help, the same in the hover image.
    struct Glyph
    {
        int base;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*strong)(QRgb);
        int least;
    };
    const Glyph glyphs[] = {
        {0, [](QRgb c) { return qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90; }, 12},
        {3, [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 120; }, 8},
    };
    for (const Glyph &g : glyphs) {
        int strong = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 22; ++x) {
                if (!g.strong(pixel(g.base, x, y)))
                    continue;
                ++strong;
                // Hover must leave these pixels exactly alone, though it may lighten others by up
                // to 35 a channel.
                EXPECT_EQ(pixel(g.base + 1, x, y), pixel(g.base, x, y));
            }
        }
        EXPECT_GE(strong, g.least) << g.base;
    }
}

} // namespace
