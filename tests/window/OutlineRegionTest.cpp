#include "window/OutlineRegion.h"

#include "platform/core/Exception.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A palette picture from rows of characters: '#' a key pixel (index 7), '.' a drawn pixel
// (index 1), 'x' a pixel of index 9 whose palette colour equals the key's.
QImage pictureFrom(const std::vector<const char *> &rows, char topLeft = '#')
{
    const int width = int(strlen(rows.front()));
    QImage picture(width, int(rows.size()), QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    palette[7] = qRgb(252, 0, 252);
    palette[9] = qRgb(252, 0, 252);
    picture.setColorTable(palette);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = (x == 0 && y == 0) ? topLeft : rows[size_t(y)][x];
            picture.setPixel(x, y, c == '#' ? 7u : c == 'x' ? 9u : 1u);
        }
    }
    return picture;
}

struct KeyRun
{
    int a, b, y;
    bool operator==(const KeyRun &) const = default;
};

std::vector<KeyRun> runsOf(const QImage &picture)
{
    std::vector<KeyRun> runs;
    ForEachKeyRun(picture, [&runs](int a, int b, int y) { runs.push_back({a, b, y}); });
    return runs;
}

qint64 areaOf(const QRegion &region)
{
    qint64 area = 0;
    for (const QRect &rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

TEST(OutlineRegion, FindsEachMaximalRunOfKeyPixelsInScanOrder)
{
    const QImage picture = pictureFrom({
        "##..#.#", // two runs; a single key pixel is a run; the last one reaches the end
        ".......", // no key pixel: the row stays whole
        "#######", // only key pixels: removed whole
        "#.....x", // index 9 has the key's colour but is no key pixel
        "..##..#", // a run that ends at the last column
        "#....#.", // the last pixel drawn after a key pixel
    });
    const std::vector<KeyRun> expected {{0, 2, 0}, {4, 5, 0}, {6, 7, 0}, {0, 7, 2}, {0, 1, 3},
                                        {2, 4, 4}, {6, 7, 4}, {0, 1, 5}, {5, 6, 5}};
    EXPECT_EQ(runsOf(picture), expected);

    const QRegion region = OutlineRegion(picture);
    EXPECT_EQ(areaOf(region), 7 * 6 - 17);
    EXPECT_TRUE(region.contains(QPoint(6, 3))) << "colour-equal pixel of another index stays";
    EXPECT_TRUE(region.contains(QPoint(6, 5)));
    EXPECT_FALSE(region.contains(QPoint(6, 4)));
    EXPECT_TRUE(QRegion(0, 0, 7, 6).contains(region.boundingRect()))
        << "nothing outside the picture is added";
}

TEST(OutlineRegion, KeysByTheTopLeftPixelAndCutsEnclosedHoles)
{
    // The top-left pixel is a drawn one here: every pixel of its value is cut out.
    const QImage picture = pictureFrom({"....", ".##.", "...."}, '.');
    const QRegion region = OutlineRegion(picture);
    EXPECT_EQ(areaOf(region), 2);
    EXPECT_TRUE(region.contains(QPoint(1, 1)));
    EXPECT_TRUE(region.contains(QPoint(2, 1)));

    const QRegion holed = OutlineRegion(pictureFrom({"#####", "#...#", "#.#.#", "#...#"}));
    EXPECT_EQ(areaOf(holed), 8);
    EXPECT_FALSE(holed.contains(QPoint(2, 2)));
}

TEST(OutlineRegion, ComparesColoursInAPictureWithoutAPalette)
{
    const std::vector<const char *> rows {"##..#.x", "x......", "#..x#..", "......#"};
    // Without a palette a pixel is its colour: index 9's pixels are key pixels too.
    std::vector<std::string> keyed(rows.begin(), rows.end());
    for (std::string &row : keyed)
        std::replace(row.begin(), row.end(), 'x', '#');
    std::vector<const char *> keyedRows;
    for (const std::string &row : keyed)
        keyedRows.push_back(row.c_str());
    const std::vector<KeyRun> expected = runsOf(pictureFrom(keyedRows));
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB888, QImage::Format_RGB16}) {
        SCOPED_TRACE(int(format));
        const QImage picture = pictureFrom(rows).convertToFormat(format);
        EXPECT_EQ(runsOf(picture), expected);
        EXPECT_EQ(OutlineRegion(picture), OutlineRegion(pictureFrom(keyedRows)));
    }
}

TEST(OutlineRegion, PictureWithoutPixelsHasNoKey)
{
    EXPECT_THROW(OutlineRegion(QImage()), Exception);
    EXPECT_THROW(OutlineRegion(QImage(5, 0, QImage::Format_Indexed8)), Exception);
}

} // namespace
