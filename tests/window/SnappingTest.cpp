#include "window/Snapping.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

const QSize Window(478, 299);

struct SnapCase
{
    QPoint proposed;
    QSize screen;
    QPoint expected;
};

void PrintTo(const SnapCase &c, std::ostream *out)
{
    *out << '(' << c.proposed.x() << ',' << c.proposed.y() << ") on " << c.screen.width() << 'x'
         << c.screen.height();
}

// The snapping distance, as the window has it; the right and bottom limits on a 1024 × 768 screen
// are 546 and 469 for the 478 × 299 window.
constexpr int D = SnapDistance;

// "At537_100On1024x768", "AtMinus50_100On1024x768": the proposed place and the screen.
std::string nameOf(const testing::TestParamInfo<SnapCase> &info)
{
    const auto number = [](int n) {
        return (n < 0 ? "Minus" : "") + std::to_string(std::abs(n));
    };
    const SnapCase &c = info.param;
    return "At" + number(c.proposed.x()) + "_" + number(c.proposed.y()) + "On" +
        std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height());
}

class SnappingTable : public testing::TestWithParam<SnapCase>
{
};

TEST_P(SnappingTable, PullsEdgesOntoTheScreen)
{
    const SnapCase &c = GetParam();
    EXPECT_EQ(SnapToScreen(c.proposed, Window, c.screen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SnappingTable,
    testing::Values(
        // horizontally on a 1024 × 768 screen
        // an edge closer than SnapDistance snaps, one at that distance stays
        SnapCase {{D - 1, 100}, {1024, 768}, {0, 100}}, SnapCase {{D, 100}, {1024, 768}, {D, 100}},
        SnapCase {{546 - D, 100}, {1024, 768}, {546 - D, 100}},
        SnapCase {{546 - D + 1, 100}, {1024, 768}, {546, 100}},
        SnapCase {{-50, 100}, {1024, 768}, {0, 100}},
        SnapCase {{5000, 100}, {1024, 768}, {546, 100}},
        // vertically
        SnapCase {{100, D - 1}, {1024, 768}, {100, 0}}, SnapCase {{100, D}, {1024, 768}, {100, D}},
        SnapCase {{100, 469 - D}, {1024, 768}, {100, 469 - D}},
        SnapCase {{100, 469 - D + 1}, {1024, 768}, {100, 469}},
        SnapCase {{100, -300}, {1024, 768}, {100, 0}},
        // both at once, a corner
        SnapCase {{-3, 700}, {1024, 768}, {0, 469}},
        // a screen too small: the right and bottom rules run last and win
        SnapCase {{0, 0}, {480, 768}, {2, 0}}, SnapCase {{-100, 0}, {480, 768}, {2, 0}},
        SnapCase {{300, 0}, {480, 768}, {2, 0}}, SnapCase {{0, 0}, {400, 200}, {-78, -99}}),
    nameOf);

TEST(Snapping, IsStableOnItsOwnResult)
{
    // The window snaps every move reported to it; a snapped place must not move again.
    for (const QSize screen : {QSize(1024, 768), QSize(480, 300), QSize(400, 200)}) {
        for (int x = -600; x <= 1200; x += 7) {
            for (int y = -400; y <= 900; y += 11) {
                const QPoint once = SnapToScreen({x, y}, Window, screen);
                ASSERT_EQ(SnapToScreen(once, Window, screen), once) << x << "," << y;
            }
        }
    }
}

TEST(Snapping, CentresTheFirstPlacement)
{
    EXPECT_EQ(CentredOnScreen(Window, {1024, 768}), QPoint(273, 234));
    EXPECT_EQ(CentredOnScreen(Window, {1920, 1080}), QPoint(721, 390));
    // The fraction is dropped, a negative result taken as 0, and the result snapped.
    EXPECT_EQ(CentredOnScreen(Window, {479, 300}), QPoint(1, 1));
    EXPECT_EQ(CentredOnScreen(Window, {400, 200}), QPoint(-78, -99));
    EXPECT_EQ(CentredOnScreen(Window, {490, 310}), QPoint(0, 0));
}

} // namespace
