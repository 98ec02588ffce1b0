#include "window/FormScale.h"

#include "window/OutlineRegion.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(FormScale, ZoomStepsGoUpAndDownAndHoldAtTheEnds)
{
    struct Case
    {
        int from, direction, to;
    };
    const Case cases[] = {
        {100, +1, 125},
        {125, +1, 150},
        {175, +1, 200},
        {200, +1, 250},
        {250, +1, 300},
        {300, +1, 300},
        {300, -1, 250},
        {150, -1, 125},
        {125, -1, 100},
        {100, -1, 100},
        // Between steps: the nearest step in the direction asked.
        {110, +1, 125},
        {110, -1, 100},
        {260, -1, 250},
        {50, +1, 100},
        {400, -1, 300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Form::NextScaleStep(c.from, c.direction), c.to) << c.from << " " << c.direction;
    for (int step : Form::ScaleSteps)
        EXPECT_TRUE(Form::IsScaleStep(step));
    for (int other : {0, 99, 101, 120, 301, -100})
        EXPECT_FALSE(Form::IsScaleStep(other)) << other;
}

TEST(FormScale, BoxesScaleByTheirEdgesSoNeighboursStillMeet)
{
    EXPECT_EQ(Form::Scaled(QSize(478, 299), 1.0), QSize(478, 299));
    EXPECT_EQ(Form::Scaled(QSize(478, 299), 1.5), QSize(717, 449));
    EXPECT_EQ(Form::Scaled(QSize(478, 299), 2.0), QSize(956, 598));
    EXPECT_EQ(Form::Scaled(QRect(180, 79, 284, 172), 1.0), QRect(180, 79, 284, 172));
    // Two boxes that meet at 1x meet at every scale: widths follow the rounded edges.
    const QRect left(1, 1, 7, 13), right(8, 1, 9, 13);
    for (int step : Form::ScaleSteps) {
        const qreal s = step / 100.0;
        const QRect a = Form::Scaled(left, s), b = Form::Scaled(right, s);
        EXPECT_EQ(a.x() + a.width(), b.x()) << step;
        EXPECT_EQ(Form::Scaled(QPoint(8, 1), s), b.topLeft()) << step;
    }
    EXPECT_EQ(Form::Scaled(QRect(1, 1, 7, 13), 1.25), QRect(1, 1, 9, 17));
}

TEST(FormScale, ZoomKeepsTheCornerUnlessTheWindowWouldLeaveTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    struct Case
    {
        QPoint corner;
        QSize size;
        QPoint expected;
    };
    const Case cases[] = {
        {{273, 234}, {717, 449}, {273, 234}}, // fits: the corner stays
        {{273, 234}, {956, 598}, {68, 170}}, // past the right and bottom edges: back inside
        {{500, 10}, {717, 449}, {307, 10}}, // past the right edge only
        {{0, 0}, {1434, 897}, {0, 0}}, // larger than the screen: left and top on the screen's
        {{300, 300}, {1434, 897}, {0, 0}},
        {{-40, -5}, {478, 299}, {0, 0}}, // a corner off the screen comes back
    };
    for (const Case &c : cases)
        EXPECT_EQ(Form::ZoomedCorner(c.corner, c.size, screen), c.expected) << c.size.width();
    // A screen that does not start at the origin.
    EXPECT_EQ(Form::ZoomedCorner({1900, 100}, {717, 449}, QRect(1024, 0, 1280, 1024)),
              QPoint(1587, 100));
}

// A palette picture from rows: '#' the key (index 7), anything else drawn (index 1).
QImage pictureFrom(const std::vector<const char *> &rows)
{
    const int width = int(strlen(rows.front()));
    QImage picture(width, int(rows.size()), QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    palette[7] = qRgb(252, 0, 252);
    picture.setColorTable(palette);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, rows[size_t(y)][x] == '#' ? 7u : 1u);
    }
    return picture;
}

TEST(OutlineRegionScaled, EachPixelIsInOrOutAsTheOnePixelItComesFrom)
{
    const QImage picture = pictureFrom({"##..#", "#...#", "..#..", "#####"});
    for (const qreal scale : {1.0, 1.5, 2.0, 3.0}) {
        const QRegion region = OutlineRegion(picture, scale);
        const QSize size(int(std::lround(5 * scale)), int(std::lround(4 * scale)));
        EXPECT_TRUE(QRegion(QRect(QPoint(0, 0), size)).contains(region.boundingRect()));
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Nearest neighbour: the 1x pixel whose area holds this pixel's centre.
                const int sx = std::min(4, int((x + 0.5) / scale));
                const int sy = std::min(3, int((y + 0.5) / scale));
                const bool drawn = picture.pixelIndex(sx, sy) != 7;
                EXPECT_EQ(region.contains(QPoint(x, y)), drawn)
                    << "scale " << scale << " at " << x << "," << y;
            }
        }
    }
}

TEST(OutlineRegionScaled, TheBuiltInPictureAtTwiceItsSizeKeepsFourTimesItsPixels)
{
    const QImage picture(QStringLiteral(WZORNIK_SOURCE_DIR "/content/pictures/Tlo.bmp"));
    ASSERT_FALSE(picture.isNull());
    auto area = [](const QRegion &region) {
        qint64 n = 0;
        for (const QRect &r : region)
            n += qint64(r.width()) * r.height();
        return n;
    };
    // At 1x the bitmap region is the very set of pixels that taking out each key run leaves.
    QRegion byRuns(0, 0, picture.width(), picture.height());
    ForEachKeyRun(picture, [&byRuns](int a, int b, int y) {
        byRuns = byRuns.xored(QRegion(a, y, b - a, 1));
    });
    EXPECT_TRUE((byRuns ^ OutlineRegion(picture)).isEmpty());
    const qint64 once = area(OutlineRegion(picture));
    EXPECT_EQ(area(OutlineRegion(picture, 2.0)), 4 * once);
    EXPECT_EQ(area(OutlineRegion(picture, 3.0)), 9 * once);
}

} // namespace
