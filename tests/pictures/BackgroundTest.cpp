/*
 * Checks the background bitmap against fixed figures for its headers, palette and outline, and
 * against the rectangles of the form table. The suite decodes every palette index once into a
 * row-major array, which the tests read through small helpers and leave unchanged. Pixels are told
 * apart by index, not colour: one index is the key around and between the opaque parts, another
 * the white of the two panels. A flood fill groups key or opaque pixels into connected areas, and
 * the tests for separate pieces and enclosed holes compare those areas with expected bounds and
 * sizes.
 */
#include "BitmapFile.h"
#include "Committed.h"
#include "window/FormTable.h"

#include <QColor>
#include <QRect>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int W = 478;
constexpr int H = 299;
constexpr int Key = 245;
constexpr int White = 244;

class Background : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, so the tests share one decoded copy.
    // BitmapFile::index works out the header fields again on each call, which later lookups in the
    // array avoid.
    static void SetUpTestSuite()
    {
        bmp = new BitmapFile(committed("pictures/Tlo.bmp"));
        pixels.resize(size_t(W) * H);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x)
                pixels[size_t(y) * W + x] = bmp->index(x, y);
        }
    }
    static void TearDownTestSuite() { delete bmp; }

    // There is no range check, so callers keep x in 0..477 and y in 0..298; x = 478 would give the
    // first pixel of the next row.
    static int at(int x, int y) { return pixels[size_t(y) * W + x]; }
    static bool key(int x, int y) { return at(x, y) == Key; }
    static QColor colour(int x, int y) { return QColor(bmp->paletteColour(at(x, y))); }

    struct Component
    {
        int pixels = 0;
        // Starts as a null rectangle, so uniting it with the first pixel's 1x1 rectangle gives
        // exactly that pixel and needs no special case.
        QRect bounds;
        // Set once a pixel lies on the picture's border; this is what tells the outer key area
        // from an enclosed hole.
        bool touchesEdge = false;
    };
    // 4-connected areas of key (or non-key) pixels: a window region joins pixels by edges.
    static std::vector<Component> components(bool keyed)
    {
        std::vector<char> seen(pixels.size(), 0);
        std::vector<Component> out;
        for (int y0 = 0; y0 < H; ++y0) {
            for (int x0 = 0; x0 < W; ++x0) {
                if (seen[size_t(y0) * W + x0] || key(x0, y0) != keyed)
                    continue;
                Component c;
                std::vector<QPoint> stack {{x0, y0}};
                // Marked when pushed rather than when popped, so a pixel with several neighbours
                // in the area goes on the stack once and is counted once.
                seen[size_t(y0) * W + x0] = 1;
                while (!stack.empty()) {
                    const QPoint p = stack.back();
                    stack.pop_back();
                    ++c.pixels;
                    c.bounds |= QRect(p, QSize(1, 1));
                    c.touchesEdge |= p.x() == 0 || p.y() == 0 || p.x() == W - 1 || p.y() == H - 1;
                    for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint n = p + d;
                        // Must come before the lookup: the left neighbour of x = 0 is x = -1,
                        // whose offset belongs to the row above or lies before the array.
                        if (n.x() < 0 || n.y() < 0 || n.x() >= W || n.y() >= H)
                            continue;
                        char &s = seen[size_t(n.y()) * W + n.x()];
                        if (!s && key(n.x(), n.y()) == keyed) {
                            s = 1;
                            stack.push_back(n);
                        }
                    }
                }
                out.push_back(c);
            }
        }
        return out;
    }
    // Both ends are inclusive, since bottom() and right() of a QRect are its last row and column.
    // An empty rectangle gives true without calling the predicate.
    static bool all(const QRect &r, const std::function<bool(int, int)> &pred)
    {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (!pred(x, y))
                    return false;
            }
        }
        return true;
    }

    static BitmapFile *bmp;
    static std::vector<int> pixels;
};

BitmapFile *Background::bmp = nullptr;
std::vector<int> Background::pixels;

TEST_F(Background, FileHeadersAreTheFixedOnes)
{
    const QByteArray &b = bmp->bytes();
    // 14 + 40 bytes of headers and 256 palette entries of 4 bytes make 1078; 299 rows of 480 bytes
    // add 143520, which gives 144598.
    EXPECT_EQ(b.size(), 144598);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(bmp->u32(2), 144598u); // bfSize
    EXPECT_EQ(bmp->u32(6), 0u); // reserved
    EXPECT_EQ(bmp->u32(10), 1078u); // bfOffBits
    EXPECT_EQ(bmp->u32(14), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(bmp->width(), W);
    EXPECT_EQ(bmp->height(), H); // positive: bottom-up
    EXPECT_EQ(bmp->u16(26), 1); // planes
    EXPECT_EQ(bmp->bitCount(), 8);
    EXPECT_EQ(bmp->u32(30), 0u); // BI_RGB
    // An uncompressed bitmap may leave its image size at 0; otherwise it must be 299 * 480 =
    // 143520.
    EXPECT_TRUE(bmp->u32(34) == 0u || bmp->u32(34) == 143520u);
    EXPECT_EQ(bmp->u32(38), 0u); // resolution
    EXPECT_EQ(bmp->u32(42), 0u);
    EXPECT_EQ(bmp->u32(46), 256u); // colours used
    EXPECT_EQ(bmp->u32(50), 256u); // colours important
    EXPECT_EQ(bmp->stride(), 480);
    for (int y = 0; y < H; ++y) {
        // Rows are padded to a multiple of 4 bytes, so 478 pixels take 480 and leave two spare
        // bytes, expected to be zero.
        const int padding = 1078 + y * 480 + W;
        EXPECT_EQ(b[padding], '\0');
        EXPECT_EQ(b[padding + 1], '\0');
    }
}

TEST_F(Background, KeyAndWhiteHaveTheirIndexesAndColours)
{
    EXPECT_EQ(at(0, 0), Key);
    EXPECT_EQ(bmp->paletteColour(Key), qRgb(252, 0, 252));
    EXPECT_EQ(bmp->paletteColour(White), qRgb(252, 252, 252));
    for (int i = 0; i < 256; ++i) {
        // The tests recognise key pixels by index, so a second entry of the same colour would look
        // like the key yet count as opaque.
        if (i != Key) {
            EXPECT_NE(bmp->paletteColour(i), qRgb(252, 0, 252)) << "entry " << i;
        }
    }
    // A drawn picture, not a handful of flat colours.
    std::vector<bool> used(256, false);
    for (int v : pixels)
        used[v] = true;
    EXPECT_GE(std::count(used.begin(), used.end(), true), 200);
}

TEST_F(Background, ControlsStandOnTheirPartsOfTheDrawing)
{
    const auto isWhite = [](int x, int y) {
        return at(x, y) == White;
    };
    const auto opaque = [](int x, int y) {
        return !key(x, y);
    };
    // Lightness runs from 0 to 255: a grey of 60 passes and one of 100 does not. Key pixels are
    // ruled out first, whatever their colour.
    const auto dark = [](int x, int y) {
        return !key(x, y) && colour(x, y).lightness() < 70;
    };
    struct Place
    {
        const char *what;
        QRect where;
        std::function<bool(int, int)> holds;
    };
    const Place places[] = {
        {"sheet interior", QRect(QPoint(179, 77), QPoint(464, 252)), isWhite},
        {"sheet view", Form::Scena, isWhite},
        {"list interior", QRect(QPoint(61, 121), QPoint(162, 290)), isWhite},
        {"topic list", Form::Menu, isWhite},
        {"top bar", QRect(QPoint(160, 15), QPoint(473, 49)), opaque},
        {"title labels", Form::TkTytul & Form::TkTytul2, opaque},
        {"sheet-title label", Form::Tytul, opaque},
        {"long tube", QRect(QPoint(300, 266), QPoint(465, 294)), opaque},
    };
    for (const Place &p : places)
        EXPECT_TRUE(all(p.where, p.holds)) << p.what;
    // Each socket is dark wherever its button's disc or the ring just round it lies.
    const int side = Form::ButtonImage.width();
    // Distances are measured from pixel centres, hence the 0.5 below. With a side of 22 the centre
    // is 11 and the ring's radius 12, so the corner pixel, 10.5 away on both axes, is skipped:
    // 220.5 is more than 144.
    const double centre = side / 2.0, ring = centre + 1;
    for (const Form::Button &button : Form::Buttons) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
                if (dx * dx + dy * dy <= ring * ring) {
                    EXPECT_TRUE(dark(button.left + x, Form::ButtonTop + y))
                        << "socket of " << button.hint;
                }
            }
        }
    }
    // White only inside the panels: the index is the panels' own.
    const QRect sheet(QPoint(179, 77), QPoint(464, 252));
    const QRect list(QPoint(61, 121), QPoint(162, 290));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (at(x, y) == White) {
                EXPECT_TRUE(sheet.contains(x, y) || list.contains(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(Background, MarginIsKeyAndShareIsAsDrawn)
{
    for (int y = 0; y < H; ++y) {
        for (int x : {0, 1, W - 2, W - 1})
            EXPECT_TRUE(key(x, y)) << x << "," << y;
    }
    for (int x = 0; x < W; ++x) {
        EXPECT_TRUE(key(x, H - 1));
        EXPECT_TRUE(key(x, H - 2));
    }
    const auto keyCount = std::count(pixels.begin(), pixels.end(), Key);
    // Of the 142922 pixels, between about 25012 and 27869 may be key.
    const double share = double(keyCount) / double(W * H);
    EXPECT_GT(share, 0.175);
    EXPECT_LT(share, 0.195);
}

TEST_F(Background, OpaqueAreaIsTwoPieces)
{
    auto pieces = components(false);
    // Stops the test here on any other count, because both elements are indexed below.
    ASSERT_EQ(pieces.size(), 2u);
    // The fill finds areas in scan order, so sorting by left edge fixes which piece is which: 2
    // for the machine, 172 for the right panel.
    std::sort(pieces.begin(), pieces.end(), [](const Component &a, const Component &b) {
        return a.bounds.left() < b.bounds.left();
    });
    // The machine with the left panel spans the picture inside its key margin.
    EXPECT_EQ(pieces[0].bounds, QRect(QPoint(2, 0), QPoint(475, 296)));
    // The right panel stands apart from it.
    EXPECT_EQ(pieces[1].bounds, QRect(QPoint(172, 70), QPoint(474, 260)));
    // The bounds hold 303 * 191 = 57873 pixels, so the panel must fill nearly all of its
    // rectangle.
    EXPECT_GT(pieces[1].pixels, 57000);
}

TEST_F(Background, FourHolesAreEnclosed)
{
    struct Hole
    {
        QRect bounds;
        int pixels;
    };
    // Where the drawing encloses key pixels, and about how many.
    const Hole expected[] = {
        {QRect(QPoint(15, 44), QPoint(66, 121)), 2085},
        {QRect(QPoint(49, 129), QPoint(54, 180)), 300},
        {QRect(QPoint(39, 189), QPoint(54, 219)), 291},
        {QRect(QPoint(255, 276), QPoint(289, 286)), 193},
    };
    std::vector<Component> holes;
    for (const Component &c : components(true)) {
        if (!c.touchesEdge)
            holes.push_back(c);
    }
    // With the count equal, an extra hole elsewhere in the picture fails even if each expected one
    // is found.
    ASSERT_EQ(holes.size(), std::size(expected));
    for (const Hole &e : expected) {
        const auto found = std::find_if(holes.begin(), holes.end(), [&e](const Component &c) {
            return c.bounds.intersects(e.bounds);
        });
        ASSERT_NE(found, holes.end()) << "no hole near " << e.bounds.x() << "," << e.bounds.y();
        // Position may drift by 2 pixels a side and size by a few: the first hole, 52 wide, may
        // measure 49 to 56. The grown boxes still do not overlap, so one hole cannot satisfy two
        // entries.
        EXPECT_TRUE(e.bounds.adjusted(-2, -2, 2, 2).contains(found->bounds));
        EXPECT_GE(found->bounds.width(), e.bounds.width() - 3);
        EXPECT_GE(found->bounds.height(), e.bounds.height() - 3);
        EXPECT_NEAR(found->pixels, e.pixels, e.pixels * 0.15);
    }
}

TEST_F(Background, EdgesAgainstTheKeyAreHard)
{
    // A pixel at the outline that had been blended toward the key would show as a pink
    // fringe once the window is cut out.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (key(x, y))
                continue;
            bool edge = false;
            for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint n(x + d.x(), y + d.y());
                // The range tests stand before key() so that it is not called outside the picture;
                // a pixel at the border is an edge only through a key neighbour inside.
                edge |= n.x() >= 0 && n.y() >= 0 && n.x() < W && n.y() < H && key(n.x(), n.y());
            }
            if (!edge)
                continue;
            const QColor c = colour(x, y);
            // Half key and half mid-grey 100 gives about (176, 50, 176), with red and blue 126
            // above green, and is caught; a plain grey has differences of 0.
            const bool pinkish = c.red() - c.green() > 40 && c.blue() - c.green() > 40;
            EXPECT_FALSE(pinkish) << x << "," << y;
        }
    }
}

} // namespace
