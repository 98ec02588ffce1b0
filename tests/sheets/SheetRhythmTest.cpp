// The sheets' vertical rhythm: every heading the same gap above its formula's ink, and a
// formula padded out of that rhythm refused by the writer's check.

#include "SheetRhythm.h"

#include "FormulaBitmap.h"

#include <gtest/gtest.h>

namespace {

// A formula as the writer makes it: `rows` rows of ink (at screen size) `width` pixels wide.
QImage formula(int rows, int width = 60)
{
    QImage rendered(4 * (width + 40), 4 * (rows + 40), QImage::Format_Grayscale8);
    rendered.fill(255);
    for (int y = 80; y < 80 + 4 * rows; ++y) {
        for (int x = 40; x < 40 + 4 * width; ++x)
            rendered.setPixel(x, y, qRgb(0, 0, 0));
    }
    return FormulaBitmap::fromRendering(rendered, 4);
}

// The old way a flat formula was set: its ink in the middle of a 36-pixel canvas.
QImage centredInMinimumHeight(int rows)
{
    QImage tall(112, 36, QImage::Format_RGB32);
    tall.fill(FormulaBitmap::Paper);
    const int top = (36 - rows) / 2;
    for (int y = top; y < top + rows; ++y) {
        for (int x = 4; x < 60; ++x)
            tall.setPixel(x, y, FormulaBitmap::Ink);
    }
    return tall;
}

// Two sections, the second over bulleted sub-headings; five formulas, four of them right
// under a heading or sub-heading.
SheetSource sheet()
{
    Section twoFormulas {
        QStringLiteral("Prawo Ohma"), {QStringLiteral("a"), QStringLiteral("b")}, {}, {}};
    Section bullets {QStringLiteral("Łączenie"),
                     {},
                     {{QStringLiteral("Szeregowe"), QStringLiteral("c"), {}},
                      {QStringLiteral("Równoległe"), QStringLiteral("d"), {}}},
                     {}};
    Section last {QStringLiteral("Moc"), {QStringLiteral("e")}, {}, {}};
    return SheetSource {QStringLiteral("Prąd stały"), {twoFormulas, bullets, last}, {}};
}

TEST(SheetRhythm, EveryHeadingStandsTheSameGapAboveItsFormulaWhateverItsHeight)
{
    // A flat formula, a fraction, a tall root and a formula with its condition below.
    const QList<QImage> pictures = {formula(10), formula(50), formula(14), formula(22),
                                    formula(70)};
    const QList<HeadingGap> gaps = SheetRhythm::measure(sheet(), pictures);
    ASSERT_EQ(gaps.size(), 4);
    const QStringList headings = {QStringLiteral("Prawo Ohma"), QStringLiteral("Szeregowe"),
                                  QStringLiteral("Równoległe"), QStringLiteral("Moc")};
    const int formulas[] = {0, 2, 3, 4};
    for (int i = 0; i < gaps.size(); ++i) {
        EXPECT_EQ(gaps[i].heading, headings[i]);
        EXPECT_EQ(gaps[i].formula, formulas[i]);
        EXPECT_EQ(gaps[i].pixels, FormulaBitmap::Margin) << i;
    }
    EXPECT_TRUE(SheetRhythm::outliers(gaps).isEmpty());
    EXPECT_NO_THROW(SheetRhythm::check(gaps));
}

TEST(SheetRhythm, APaddedFormulaIsCaught)
{
    QList<HeadingGap> book;
    for (int i = 0; i < 3; ++i)
        book += SheetRhythm::measure(sheet(), QList<QImage>(5, formula(12 + 9 * i)));
    // The second formula under "Prawo Ohma" stands under no heading: its padding is no gap.
    QList<QImage> pictures(5, formula(12));
    pictures[1] = centredInMinimumHeight(12);
    EXPECT_TRUE(SheetRhythm::outliers(book + SheetRhythm::measure(sheet(), pictures)).isEmpty());

    pictures[3] = centredInMinimumHeight(12);
    book += SheetRhythm::measure(sheet(), pictures);
    const QList<HeadingGap> out = SheetRhythm::outliers(book);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].heading, QStringLiteral("Równoległe"));
    EXPECT_EQ(out[0].pixels, 12);
    try {
        SheetRhythm::check(book);
        ADD_FAILURE() << "the padded formula passed";
    } catch (const SourceError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Prąd stały\", \"Równoległe\": 12.0 px")))
            << e.message().toStdString();
    }
}

// A picture wider than the view is shown reduced, and so is its white: a formula that needs
// reducing shrinks its gap (and its maths) and is caught as well.
TEST(SheetRhythm, GapsAreMeasuredAtTheShownSize)
{
    EXPECT_EQ(SheetRhythm::whiteAbove(formula(20, 200)), FormulaBitmap::Margin);
    const QImage wide = formula(20, 420);
    EXPECT_LT(SheetRhythm::whiteAbove(wide), FormulaBitmap::Margin - SheetRhythm::Tolerance);
    QList<QImage> pictures(5, formula(20));
    pictures[4] = wide;
    const QList<HeadingGap> out = SheetRhythm::outliers(SheetRhythm::measure(sheet(), pictures));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].heading, QStringLiteral("Moc"));
}

} // namespace
