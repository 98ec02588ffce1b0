/*
 * Checks that PictureControl leaves out the colour of the bottom-left pixel while SetTransparent
 * is on, and shows the full picture again once it is off. The pixmap is read before the switch and
 * serves as the reference afterwards, so the remaining pixels are compared with what the control
 * itself shows.
 */
#include "platform/widgets/PictureControl.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A 4 × 3 indexed picture: the bottom-left colour (index 0) in three places, an opaque
// colour and a translucent one elsewhere.
QImage picture()
{
    QImage image(4, 3, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 255), qRgb(10, 20, 30), qRgba(40, 50, 60, 128)});
    image.fill(1);
    // The bottom-left corner: y runs downwards, so the last of 3 rows is 2. The other two places
    // prove that the colour goes wherever it occurs.
    image.setPixel(0, 2, 0);
    image.setPixel(3, 0, 0);
    image.setPixel(2, 1, 0);
    image.setPixel(1, 1, 2);
    return image;
}

TEST(PictureControl, TransparentLeavesOutExactlyTheBottomLeftColour)
{
    PictureControl control;
    control.SetPicture(picture());
    EXPECT_EQ(control.size(), QSize(4, 3));
    const QImage opaque = control.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    control.SetTransparent(true);
    const QImage shown = control.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (picture().pixelIndex(x, y) == 0)
                EXPECT_EQ(shown.pixel(x, y), qRgba(0, 0, 0, 0)) << x << "," << y;
            else
                EXPECT_EQ(shown.pixel(x, y), opaque.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(shown.pixel(1, 1), opaque.pixel(1, 1));
    // Clearing one colour must not flatten the partial alpha of another.
    EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 128);
    // The picture is kept as given, palette indexes and all.
    EXPECT_EQ(control.Picture(), picture());

    control.SetTransparent(false);
    EXPECT_EQ(control.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), opaque);
}

} // namespace
