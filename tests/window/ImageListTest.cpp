/*
 * Checks that an image list cuts numbered images out of a strip, puts its background under the
 * pixels the mask marks white, and leaves those pixels transparent in icons or when it was given
 * no background. A small generated strip, whose red value names the image, makes a wrong offset
 * show up at once; the pictures shipped with the program then go through the same calls. Size and
 * background come with the constructor, and SetStrip hands over strip, mask and count before
 * GetBitmap or Icon is read.
 */
#include "platform/widgets/ImageList.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A strip of 2 × 2 images, three to a row; image i is filled with colour (i, 0, 0) and its
// top-left pixel is marked transparent in the mask.
struct Strip
{
    QImage colour {6, 4, QImage::Format_ARGB32};
    QImage mask {6, 4, QImage::Format_Mono};

    Strip()
    {
        // A Format_Mono pixel is an index into this table, so 1 reads back as white and 0 as
        // black. A new QImage is uninitialised, hence the fill.
        mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        mask.fill(0);
        for (int i = 0; i < 6; ++i) {
            // Image 4 lands at left 2, top 2: column 4 % 3 = 1 and row 4 / 3 = 1, each times the
            // side of 2.
            const int left = (i % 3) * 2;
            const int top = (i / 3) * 2;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    colour.setPixel(left + x, top + y, qRgb(i, 0, 0));
            mask.setPixel(left, top, 1);
        }
    }
};

TEST(ImageList, CopiesAnImageWithTheBackgroundInItsTransparentPixels)
{
    const Strip strip;
    ImageList list(QSize(2, 2), QColor(255, 0, 255));
    list.SetStrip(strip.colour, strip.mask, 5);
    for (int i = 0; i < 5; ++i) {
        const QImage image = list.GetBitmap(i);
        ASSERT_EQ(image.size(), QSize(2, 2)) << i;
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 255)) << i;
        // This pixel and (0, 1) are unmasked, so red equal to i proves that the copy came from
        // image i and not from a neighbour.
        EXPECT_EQ(image.pixel(1, 1), qRgb(i, 0, 0)) << i;
        EXPECT_EQ(image.pixel(0, 1), qRgb(i, 0, 0)) << i;
    }
    // Past the count (though the strip has room) and before the first: no image.
    EXPECT_TRUE(list.GetBitmap(5).isNull());
    EXPECT_TRUE(list.GetBitmap(-1).isNull());
}

TEST(ImageList, IconsAndListsWithoutBackgroundKeepTransparency)
{
    const Strip strip;
    ImageList list(QSize(2, 2));
    list.SetStrip(strip.colour, strip.mask, 6);
    // Image 4 lies in the strip's second row, so the row offset is covered here too.
    EXPECT_EQ(qAlpha(list.GetBitmap(4).pixel(0, 0)), 0);
    const QImage icon = list.Icon(4).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(icon.pixel(1, 0), qRgb(4, 0, 0));
}

TEST(ImageList, TheShippedStripsShowTheirColoursWhereTheMaskIsBlack)
{
    // Every pixel of every image: the background (or nothing) where the mask is white, the
    // strip's colour, opaque, elsewhere.
    const QString pictures = QStringLiteral(WZORNIK_SOURCE_DIR "/content/pictures/");
    struct Case
    {
        const char *strip;
        QSize imageSize;
        int count;
        // An invalid QColor stands for a list without background.
        QColor background;
    };
    for (const Case &c : {Case {"Przyciski", QSize(22, 22), 16, QColor(255, 0, 255)},
                          Case {"Przyciski", QSize(22, 22), 16, QColor()},
                          Case {"Ikony", QSize(32, 32), 4, QColor()}}) {
        const QImage colour = QImage(pictures + QLatin1String(c.strip) + QStringLiteral(".bmp"))
                                  .convertToFormat(QImage::Format_ARGB32);
        const QImage mask(pictures + QLatin1String(c.strip) + QStringLiteral("-mask.bmp"));
        // Stops before the divisions below: a picture that failed to load has width 0, which would
        // make `columns` 0 and i % columns undefined.
        ASSERT_FALSE(colour.isNull() || mask.isNull()) << c.strip;
        ImageList list(c.imageSize, c.background);
        list.SetStrip(colour, mask, c.count);
        const int columns = colour.width() / c.imageSize.width();
        for (int i = 0; i < c.count; ++i) {
            const QPoint origin((i % columns) * c.imageSize.width(),
                                (i / columns) * c.imageSize.height());
            const QImage image = list.GetBitmap(i);
            const QImage icon = list.Icon(i).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.format(), QImage::Format_ARGB32);
            int wrong = 0;
            for (int y = 0; y < c.imageSize.height(); ++y) {
                for (int x = 0; x < c.imageSize.width(); ++x) {
                    const QPoint p = origin + QPoint(x, y);
                    // pixel() looks the colour up in the palette, so it does not matter which
                    // index the mask file gives to white.
                    const bool transparent = mask.pixel(p) == qRgb(255, 255, 255);
                    // The OR sets alpha to 255, so the strip's own alpha byte has no say in the
                    // expected colour.
                    const QRgb shown = colour.pixel(p) | 0xff000000u;
                    const QRgb background =
                        c.background.isValid() ? c.background.rgb() : qRgba(0, 0, 0, 0);
                    // Adding the comparison counts mismatches: a bad image gives one failure
                    // instead of up to 22 × 22 = 484 of them.
                    wrong += image.pixel(x, y) != (transparent ? background : shown);
                    // An icon stays transparent under the mask even when the list has a
                    // background.
                    wrong += icon.pixel(x, y) != (transparent ? qRgba(0, 0, 0, 0) : shown);
                }
            }
            EXPECT_EQ(wrong, 0) << c.strip << " image " << i;
        }
    }
}

} // namespace
