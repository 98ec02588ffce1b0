// The calculator's reading of units and numbers and its writing of results: the factor each
// unit takes to SI, the Polish spellings of a number, and the rounding and prefix of a result.

#include "book/NumberInput.h"
#include "book/ResultText.h"
#include "book/Units.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Table-driven checks of the three steps between the form's text and its answer: Units turns a
// unit's text into a factor and a dimension, NumberInput turns a typed number into a value and its
// count of figures, and ResultText turns a value back into the line shown. Each table row is one
// case, and SCOPED_TRACE or a streamed text names the row that failed. The tests share no state
// and can run in any order. Texts go through QString::fromUtf8 where a row holds them, since they
// carry Polish and mathematical characters.
struct UnitCase
{
    const char *text;
    // Multiplies a number in this unit to give SI. A prefix is raised with its unit, so cm³ is
    // (10⁻²)³ = 10⁻⁶, and mAh is 10⁻³·3600 = 3,6 C.
    double factor;
    // Exponents of the base units, in the order m, kg, s, A, K, mol; the seventh is zero in every
    // row here. The coulomb, A·s, is therefore {0, 0, 1, 1, 0, 0, 0}.
    Units::Dimension dimension;
};

TEST(CalculatorUnits, ParsesSiAndUsualUnitsToTheirFactorAndDimension)
{
    // Some symbols could be split into a prefix and a unit, and these rows fix the reading: "min"
    // is the minute, "h" the hour and "d" the day, while "mm" and "ms" do take milli. The kilogram
    // has factor 1 although it carries a prefix, which leaves the gram at 10⁻³.
    const UnitCase cases[] = {
        {"µC", 1e-6, {0, 0, 1, 1, 0, 0, 0}},
        {"μC", 1e-6, {0, 0, 1, 1, 0, 0, 0}}, // the Greek mu, as well as the micro sign
        {"km/h", 1000.0 / 3600, {1, 0, -1, 0, 0, 0, 0}},
        {"N·m²/C²", 1, {3, 1, -4, -2, 0, 0, 0}},
        {"J/(mol·K)", 1, {2, 1, -2, 0, -1, -1, 0}},
        {"W/(m²·K⁴)", 1, {0, 1, -3, 0, -4, 0, 0}},
        {"mol⁻¹", 1, {0, 0, 0, 0, 0, -1, 0}},
        {"m^-1", 1, {-1, 0, 0, 0, 0, 0, 0}},
        {"kg", 1, {0, 1, 0, 0, 0, 0, 0}},
        {"g", 1e-3, {0, 1, 0, 0, 0, 0, 0}},
        {"cm³", 1e-6, {3, 0, 0, 0, 0, 0, 0}},
        {"eV", 1.602176634e-19, {2, 1, -2, 0, 0, 0, 0}},
        {"MeV", 1.602176634e-13, {2, 1, -2, 0, 0, 0, 0}},
        {"u", 1.66053906892e-27, {0, 1, 0, 0, 0, 0, 0}},
        {"h", 3600, {0, 0, 1, 0, 0, 0, 0}},
        {"min", 60, {0, 0, 1, 0, 0, 0, 0}},
        {"d", 86400, {0, 0, 1, 0, 0, 0, 0}},
        {"mAh", 3.6, {0, 0, 1, 1, 0, 0, 0}},
        {"mGy", 1e-3, {2, 0, -2, 0, 0, 0, 0}},
        {"µSv", 1e-6, {2, 0, -2, 0, 0, 0, 0}},
        {"AU", 1.495978707e11, {1, 0, 0, 0, 0, 0, 0}},
        {"ms", 1e-3, {0, 0, 1, 0, 0, 0, 0}},
        {"mm", 1e-3, {1, 0, 0, 0, 0, 0, 0}},
        {"Ω·m", 1, {3, 1, -3, -2, 0, 0, 0}},
        {"e", 1.602176634e-19, {0, 0, 1, 1, 0, 0, 0}},
        {"PHz", 1e15, {0, 0, -1, 0, 0, 0, 0}},
        {"1", 1, {}},
    };
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto unit = Units::parse(QString::fromUtf8(c.text), &error);
        ASSERT_TRUE(unit) << error.toStdString();
        // Compared as a ratio because the factors run from about 10⁻²⁷ to 10¹⁵: an absolute
        // tolerance of 10⁻¹² would accept almost anything for the unit u.
        EXPECT_NEAR(unit->factor / c.factor, 1, 1e-12);
        EXPECT_EQ(unit->dimension, c.dimension);
        EXPECT_EQ(unit->offset, 0);
    }
    // Celsius stands outside the table because its zero is shifted: 27 °C is 27 + 273,15 = 300,15
    // K, so a factor alone cannot convert it.
    const auto celsius = Units::parse(QStringLiteral("°C"));
    ASSERT_TRUE(celsius);
    EXPECT_EQ(celsius->offset, 273.15);
}

TEST(CalculatorUnits, RefusesWhatIsNoUnit)
{
    // An unknown symbol, a dangling operator, unclosed brackets, a missing exponent, a prefix on
    // the minute, and a run of superscript digits far too long for an exponent.
    for (const char *text : {"xyz", "m/", "(m", "m^", "kmin", "J/(mol·K", "m²²²²²²²²²²²²"}) {
        // Declared inside the loop so that a message left by the previous text cannot satisfy the
        // check below.
        QString error;
        EXPECT_FALSE(Units::parse(QString::fromUtf8(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(CalculatorUnits, OffersOnlyUnitsOfTheQuantitysDimension)
{
    // Reduces the choices to their symbols, keeping their order, which the checks of the first
    // entry and of whole lists rely on.
    const auto symbols = [](const QString &si, bool absolute = true) {
        QStringList list;
        for (const Units::Unit &unit : Units::choicesFor(si, absolute))
            list.append(unit.symbol);
        return list;
    };
    const QStringList speed = symbols(QStringLiteral("m/s"));
    EXPECT_EQ(speed.first(), u"m/s");
    EXPECT_TRUE(speed.contains(u"km/h"_qs));
    EXPECT_FALSE(speed.contains(u"m"_qs));
    const QStringList charge = symbols(QStringLiteral("C"));
    EXPECT_TRUE(charge.contains(u"µC"_qs));
    EXPECT_TRUE(charge.contains(u"nC"_qs));
    EXPECT_TRUE(charge.contains(u"mAh"_qs));
    EXPECT_TRUE(charge.contains(u"e"_qs)); // a particle's charge
    const QStringList frequency = symbols(QStringLiteral("Hz"));
    EXPECT_TRUE(frequency.contains(u"THz"_qs) && frequency.contains(u"PHz"_qs)); // light
    EXPECT_TRUE(symbols(QStringLiteral("J")).contains(u"eV"_qs));
    EXPECT_TRUE(symbols(QStringLiteral("kg")).contains(u"u"_qs));
    EXPECT_TRUE(symbols(QStringLiteral("m³")).contains(u"cm³"_qs));
    const QStringList time = symbols(QStringLiteral("s"));
    EXPECT_TRUE(time.contains(u"min"_qs) && time.contains(u"h"_qs) && time.contains(u"d"_qs));
    // The match is case-sensitive: the list offers "au", while the parsing table above reads "AU".
    EXPECT_TRUE(symbols(QStringLiteral("m")).contains(u"au"_qs));
    EXPECT_TRUE(symbols(QStringLiteral("K")).contains(u"°C"_qs));
    // With absolute false °C must go: adding its offset would turn a difference of 10 °C into
    // 283,15 K.
    EXPECT_FALSE(symbols(QStringLiteral("K"), false).contains(u"°C"_qs));
    // A pure number still gets one choice, with an empty symbol, rather than an empty list.
    EXPECT_EQ(symbols(QStringLiteral("1")), QStringList {QString()});
    EXPECT_EQ(symbols(QStringLiteral("rad")), (QStringList {u"rad"_qs, u"°"_qs}));
    // A field of an angle starts in degrees; every other one in its SI unit.
    EXPECT_EQ(Units::defaultChoice(QStringLiteral("rad")), u"°");
    // Only a plain angle starts in degrees; a unit that merely contains rad keeps its SI form.
    EXPECT_EQ(Units::defaultChoice(QStringLiteral("rad/s")), u"rad/s");
    EXPECT_EQ(Units::defaultChoice(QStringLiteral("m")), u"m");
}

struct NumberCase
{
    const char *text;
    double value;
    // Significant figures as typed: leading zeros and the power of ten do not count, trailing
    // zeros do. So "0,0050" has 2 and "120" has 3, and a lone "0" counts as 1.
    int figures;
};

TEST(CalculatorNumbers, ReadsThePolishAndTheUsualSpellings)
{
    // Comma or point, a hyphen or a true minus sign, spaces between digit groups, and a power of
    // ten written with e, ^ or superscripts must all give the same value.
    const NumberCase cases[] = {
        {"1,6e-19", 1.6e-19, 2},
        {"1,6E-19", 1.6e-19, 2},
        {"1,6·10^-19", 1.6e-19, 2},
        {"1,6·10⁻¹⁹", 1.6e-19, 2},
        {"1,6 · 10^-19", 1.6e-19, 2},
        {"1.60e-19", 1.6e-19, 3},
        {"−2,5", -2.5, 2},
        {"-2.5", -2.5, 2},
        {"6 371,0", 6371.0, 5},
        {"0,0050", 0.005, 2},
        {"120", 120, 3},
        {"3", 3, 1},
        {"0", 0, 1},
        {"2×10^3", 2000, 1},
        {",5", 0.5, 1},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto number = NumberInput::parse(QString::fromUtf8(c.text), &error);
        ASSERT_TRUE(number) << error.toStdString();
        EXPECT_DOUBLE_EQ(number->value, c.value);
        EXPECT_EQ(number->significantFigures, c.figures);
    }
}

TEST(CalculatorNumbers, RefusesAnythingButANumberWithAClearMessage)
{
    // Expressions are refused, not evaluated, and so is a unit typed after the number. "1,6·10"
    // has no exponent and must not pass as 16; "1,6·11^3" has the wrong base.
    for (const char *text : {"", "  ", "abc", "1,2,3", "1,6e", "1,6·10", "1,6·11^3", "2+3",
                             "sqrt(2)", "1e5x", "e5", "--1", "1,6·10^-19 C"}) {
        QString error;
        EXPECT_FALSE(NumberInput::parse(QString::fromUtf8(text), &error)) << text;
        EXPECT_EQ(error, u"Wpisz liczbę") << text;
    }
    QString error;
    // This is a well-formed number, but beyond the largest double (about 1,8·10³⁰⁸), so it gets a
    // message of its own.
    EXPECT_FALSE(NumberInput::parse(QStringLiteral("1e999"), &error));
    EXPECT_EQ(error, u"Liczba jest zbyt duża");
}

struct ResultCase
{
    double value;
    const char *unit;
    int figures;
    const char *text;
};

TEST(CalculatorResults, RoundsAndPrefixesAsAStudentWritesIt)
{
    // Notation and second unit follow the rounded value. At 3 figures 0,0099996 becomes 0,0100 and
    // needs no power of ten, 999,6 m becomes 1,00·10³ m and gains a form in km, and 0,9996 s
    // becomes 1,00 s and gets none in ms. With 2 figures 1200 kg is 1,2·10³ kg, since "1200" would
    // show more figures than asked for.
    const ResultCase cases[] = {
        {0.13416, "m", 3, "r = 0,134 m = 13,4 cm"},
        {0.6, "m", 3, "r = 0,600 m = 60,0 cm"},
        {0.0052, "m", 2, "r = 5,2·10⁻³ m = 5,2 mm"},
        {0.0099996, "m", 3, "r = 0,0100 m = 1,00 cm"},
        {2.648e6, "m", 3, "r = 2,65·10⁶ m = 2,65·10³ km"},
        {1.496e11, "m", 3, "r = 1,50·10¹¹ m = 1,50·10⁸ km"},
        {1.2e16, "m", 3, "r = 1,20·10¹⁶ m"},
        {1200, "kg", 2, "r = 1,2·10³ kg = 1,2 t"},
        {1.99e30, "kg", 3, "r = 1,99·10³⁰ kg"},
        // Time: ms, µs, ns below the second, then minutes, hours, days and years.
        {0.262, "s", 3, "r = 0,262 s = 262 ms"},
        {0.9996, "s", 3, "r = 1,00 s"},
        {3e-12, "s", 3, "r = 3,00·10⁻¹² s"},
        {45, "s", 3, "r = 45,0 s"},
        {500, "s", 3, "r = 500 s = 8,33 min"},
        {7200, "s", 3, "r = 7,20·10³ s = 2,00 h"},
        {24 * 86400.0, "s", 3, "r = 2,07·10⁶ s = 24,0 d"},
        {17190 * 365.25 * 86400, "s", 3, "r = 5,42·10¹¹ s = 1,72·10⁴ lat"},
        {7.49e14, "Hz", 3, "r = 7,49·10¹⁴ Hz = 749 THz"},
        {2.5e-3, "N", 3, "r = 2,50·10⁻³ N = 2,50 mN"},
        {4.7e-6, "F", 3, "r = 4,70·10⁻⁶ F = 4,70 µF"},
        {1.5, "1", 3, "r = 1,50"},
        {12345.6, "J", 4, "r = 1,235·10⁴ J = 12,35 kJ"},
        {0.5, "kg", 3, "r = 0,500 kg = 500 g"},
        {2.0, "kg", 3, "r = 2,00 kg"},
        {-9.996, "m/s", 3, "r = −10,0 m/s"},
        {999.6, "m", 3, "r = 1,00·10³ m = 1,00 km"},
        {300.15, "K", 3, "r = 300 K"},
        {8.99e9, "N·m²/C²", 3, "r = 8,99·10⁹ N·m²/C²"},
        {0, "m", 3, "r = 0,00 m"},
        {0.33984, "rad", 3, "r = 0,340 rad = 19,5°"},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            ResultText::format(QStringLiteral("r"), c.value, QString::fromUtf8(c.unit), c.figures),
            QString::fromUtf8(c.text));
    }
}

struct AlsoCase
{
    double value;
    const char *unit;
    const char *also;
    // Treats the value as a temperature difference, so the offset is left out: 80 K stays 80,0 °C
    // instead of becoming about −193 °C.
    bool difference;
    const char *text;
};

TEST(CalculatorResults, ShowsTheValueAgainInTheUnitAskedFor)
{
    // The unit asked for replaces the automatic one, so 0,6 m gives mm and not cm. For 272,9 K the
    // kelvins are shown to the unit, so −0,25 °C rounds to 0 and is written without a minus. The
    // year is asked for as "rok" but written in the Polish form that suits the number, "roku" or
    // "lat".
    const AlsoCase cases[] = {
        {5.42e11, "s", "rok", false, "t = 5,42·10¹¹ s = 1,72·10⁴ lat"},
        {3 * 365.25 * 86400, "s", "rok", false, "t = 9,47·10⁷ s = 3,00 roku"},
        {3 * 365.25 * 86400, "s", "h", false, "t = 9,47·10⁷ s = 2,63·10⁴ h"},
        {2.648e6, "m", "km", false, "t = 2,65·10⁶ m = 2,65·10³ km"},
        {0.6, "m", "mm", false, "t = 0,600 m = 600 mm"},
        {1.5987e-19, "J", "eV", false, "t = 1,60·10⁻¹⁹ J = 0,998 eV"},
        {20, "m/s", "km/h", false, "t = 20,0 m/s = 72,0 km/h"},
        // A temperature in °C to the kelvins' last place; a difference the same number.
        {272.9, "K", "°C", false, "t = 273 K = 0 °C"},
        {396.05, "K", "°C", false, "t = 396 K = 123 °C"},
        {80, "K", "°C", true, "t = 80,0 K = 80,0 °C"},
        // The quantity's own unit, or one that does not fit: no second form.
        {20, "m/s", "m/s", false, "t = 20,0 m/s"},
        {20, "m/s", "kg", false, "t = 20,0 m/s"},
        // Eₙ in the sheet's eV, asked for in J.
        {-3.4, "eV", "J", false, "t = −3,40 eV = −5,45·10⁻¹⁹ J"},
    };
    for (const AlsoCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ResultText::format(QStringLiteral("t"), c.value, QString::fromUtf8(c.unit), 3,
                                     QString::fromUtf8(c.also), c.difference),
                  QString::fromUtf8(c.text));
    }
}

TEST(CalculatorResults, WritesASubscriptAsTheSheetDoesNeverAsAnUnderscore)
{
    struct Case
    {
        const char *text;
        // Uses Unicode subscripts only when the whole index has them: k becomes ₖ, but Z has none,
        // and "kw" stays in ordinary letters because w has none.
        const char *plain;
        // Meant for display as HTML, so a literal "<" in the text has to be escaped too. An
        // underscore with nothing after it is kept in both forms.
        const char *rich;
    } cases[] = {
        {"M_Z", "MZ", "M<sub>Z</sub>"},
        {"E_k", "Eₖ", "E<sub>k</sub>"},
        {"v_kw", "vkw", "v<sub>kw</sub>"},
        {"h = √G·√M_Z/√γₕ − R_Z", "h = √G·√MZ/√γₕ − RZ",
         "h = √G·√M<sub>Z</sub>/√γₕ − R<sub>Z</sub>"},
        {"x_s < 0", "xₛ < 0", "x<sub>s</sub> &lt; 0"},
        {"q₁", "q₁", "q₁"},
        {"a_", "a_", "a_"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ResultText::plainSymbols(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain));
        EXPECT_EQ(ResultText::richSymbols(QString::fromUtf8(c.text)), QString::fromUtf8(c.rich));
    }
}

} // namespace
