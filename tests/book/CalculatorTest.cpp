// The calculator core over the committed rearrangements (content/sources/rearrangements.txt),
// with results worked by hand as a matura task would be, and its refusals of bad input.

#include "book/Calculator.h"

#include "book/Units.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace {

const QList<ComputableFormula> &committedForms()
{
    static const QList<ComputableFormula> forms = [] {
        QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sources/rearrangements.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const auto parsed = Computable::parse(QString::fromUtf8(file.readAll()), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return parsed;
    }();
    return forms;
}

// The first form under `heading` that has the quantity `unknown` (a heading may hold several).
const ComputableFormula &form(const char *heading, const char *unknown = nullptr)
{
    for (const ComputableFormula &formula : committedForms())
        if (formula.heading == QString::fromUtf8(heading) &&
            (!unknown || formula.quantity(QString::fromUtf8(unknown))))
            return formula;
    ADD_FAILURE() << "no computable form under " << heading;
    static const ComputableFormula none;
    return none;
}

// The entries of "Stałe fizyczne" the examples use, by their linear text on the sheet.
const ConstantValues &constants()
{
    static const ConstantValues values = Calculator::readConstants({
        {QStringLiteral("Przenikalność elektryczna próżni"),
         QStringLiteral("ε₀ = 8,854 187 818 8·10⁻¹² F/m")},
        {QStringLiteral("Stała grawitacji"), QStringLiteral("G = 6,674 30·10⁻¹¹ N·m²/kg²")},
        {QStringLiteral("Normalne przyspieszenie ziemskie"), QStringLiteral("gₙ = 9,806 65 m/s²")},
        {QStringLiteral("Prędkość światła w próżni"), QStringLiteral("c = 299 792 458 m/s")},
        {QStringLiteral("Stała Rydberga"), QStringLiteral("R_∞ = 10 973 731,568 157 m⁻¹")},
    });
    return values;
}

using Inputs = QHash<QString, CalculatorInput>;

struct Example
{
    const char *task;
    const char *heading;
    const char *unknown;
    Inputs inputs;
    double expected; // worked by hand, in SI
    const char *text;
};

TEST(Calculator, WorksMaturaTasksAsByHand)
{
    const Example examples[] = {
        // F = 0,90 N between 2,0 µC and 5,0 µC: r = √(k·q₁·q₂/F) = √(8,988·10⁹·10⁻¹¹/0,90) = 0,316
        // m.
        {"Coulomb, r",
         "Prawo Coulomba",
         "r",
         {{"F", {"0,90", "N"}}, {"q1", {"2,0", "µC"}}, {"q2", {"5,0", "µC"}}},
         0.31601,
         "r = 0,316 m = 31,6 cm"},
        // Iodine-131, T½ = 8 d: from 8000 nuclei to 1000 is three half-lives, 24 d.
        {"decay, t",
         "Prawo rozpadu promieniotwórczego",
         "t",
         {{"N", {"1000", ""}}, {"N0", {"8000", ""}}, {"Th", {"8,00", "d"}}},
         24 * 86400.0,
         "t = 2,07·10⁶ s = 24,0 d"},
        // A diverging lens, f = −20 cm, object at 30 cm: 1/y = −1/20 − 1/30, y = −12 cm.
        {"diverging lens, y",
         "Równanie soczewki i zwierciadła",
         "y",
         {{"f", {"-20", "cm"}}, {"x", {"30", "cm"}}},
         -0.12,
         "y = −0,120 m = −12,0 cm"},
        // The Earth, a = 1 AU, T = 365,25 d: M = 4π²a³/(GT²), the Sun's mass.
        // Radiocarbon: 12,5 % left of ¹⁴C (T½ = 5730 lat) is three half-lives, 17 190 years.
        {"radiocarbon, t",
         "Prawo rozpadu promieniotwórczego",
         "t",
         {{"N", {"12,5", ""}}, {"N0", {"100", ""}}, {"Th", {"5730", "rok"}}},
         17190 * 365.25 * 86400,
         "t = 5,42·10¹¹ s = 1,72·10⁴ lat"},
        // Light of 7,49·10¹⁴ Hz on a metal of W = 2,1 eV: hf = 3,10 eV, Eₖ,ₘₐₓ = 0,998 eV, in
        // the eV the work function came in.
        {"photoelectric effect, Eₖ,ₘₐₓ",
         "Zjawisko fotoelektryczne",
         "Ekmax",
         {{"h", {"6,62607015e-34", "J·s"}}, {"f", {"7,49e14", "Hz"}}, {"W", {"2,10", "eV"}}},
         1.59886e-19,
         "Eₖ,ₘₐₓ = 1,60·10⁻¹⁹ J = 0,998 eV"},
        {"Kepler, M",
         "III prawo Keplera",
         "M",
         {{"T", {"365,25", "d"}}, {"a", {"1", "AU"}}},
         1.98847e30,
         "M = 1,99·10³⁰ kg"},
        // Air (κ = 1,4) at 27 °C compressed adiabatically to half its volume:
        // T₂ = T₁·(V₁/V₂)^(κ−1) = 300,15 K · 2^0,4 = 396 K.
        {"adiabatic, T₂",
         "Przemiana adiabatyczna",
         "T2",
         {{"T1", {"27", "°C"}},
          {"V1", {"2,00", "dm³"}},
          {"V2", {"1,00", "dm³"}},
          {"kappa", {"1,40", ""}}},
         396.05,
         "T₂ = 396 K"},
        // A car of 1200 kg at 72 km/h (20 m/s): Eₖ = 1200·20²/2 = 240 kJ.
        {"kinetic energy, Eₖ",
         "Energia kinetyczna",
         "Ek",
         {{"m", {"1200", "kg"}}, {"v", {"72", "km/h"}}},
         240000,
         "Eₖ = 2,40·10⁵ J = 240 kJ"},
        // Light from air into glass (n = 1,50) at 30°: sin β = sin 30°/1,50 = 1/3, β = 19,47°.
        {"refraction, β",
         "Prawo załamania światła",
         "beta",
         {{"alpha", {"30", "°"}}, {"n1", {"1,00", ""}}, {"n2", {"1,50", ""}}},
         0.339837,
         "β = 0,340 rad = 19,5°"},
        // A stone thrown at 20 m/s lands 20 m away: sin 2α = g·z/v₀² = 0,490, so 2α = 29,4°
        // and α = 14,7° (the steep throw at 75,3° reaches as far; the smaller angle is given).
        {"oblique throw, α",
         "Rzut ukośny",
         "alpha",
         {{"z", {"20,0", "m"}}, {"v0", {"20,0", "m/s"}}},
         0.256273,
         "α = 0,256 rad = 14,7°"},
        // A siren of 440 Hz approaching at 20 m/s in air (340 m/s): f = 440·340/320 = 467,5 Hz.
        {"Doppler, f",
         "Efekt Dopplera",
         "f",
         {{"f0", {"440", "Hz"}},
          {"v", {"340", "m/s"}},
          {"vobs", {"0", "m/s"}},
          {"vzr", {"20,0", "m/s"}}},
         467.5,
         "f = 468 Hz"},
        // The red Balmer line, 656,3 nm, ends on n₁ = 2: 1/n₂² = 1/4 − 1/(λR∞) = 0,1112, n₂ = 3.
        {"Rydberg, n₂",
         "Wzór Rydberga",
         "n2",
         {{"lam", {"656,3", "nm"}}, {"n1", {"2", ""}}},
         2.99942,
         "n₂ = 3,00"},
        // A muon living 2,2 µs at rest lives 4,4 µs in the lab: √(1 − v²/c²) = 1/2, v = 0,866c.
        {"time dilation, v",
         "Dylatacja czasu",
         "v",
         {{"dt", {"4,40", "µs"}}, {"dt0", {"2,20", "µs"}}},
         2.59627e8,
         "v = 2,60·10⁸ m/s"},
        // Hydrogen at −1,51 eV: n² = 13,6/1,51 = 9,01, the third orbit.
        {"hydrogen level, n",
         "Energia elektronu w atomie wodoru",
         "n",
         {{"En", {"-1,51", "eV"}}},
         3.00110,
         "n = 3,00"},
        // And the second level's energy, shown in the sheet's eV: −13,6/4 = −3,40 eV.
        {"hydrogen level, Eₙ",
         "Energia elektronu w atomie wodoru",
         "En",
         {{"n", {"2", ""}}},
         -3.4 * 1.602176634e-19,
         "Eₙ = −3,40 eV"},
        // A mass defect of 0,0186 u, in the sheet's u, from 17,3 MeV: 17,3/931,494.
        {"reaction energy, Δm",
         "Energia reakcji jądrowej",
         "dm",
         {{"Q", {"17,3", "MeV"}}},
         0.0185723 * 1.66053906892e-27,
         "Δm = 0,0186 u"},
        // 2,0 µF from 3,0 µF in series: 1/C₁ = 1/2 − 1/3, C₁ = 6,0 µF.
        {"capacitors in series, C₁",
         "Łączenie kondensatorów: Połączenie szeregowe",
         "C1",
         {{"C", {"2,0", "µF"}}, {"C2", {"3,0", "µF"}}},
         6e-6,
         "C₁ = 6,00·10⁻⁶ F = 6,00 µF"},
        // And back: the speed of that car from its energy.
        {"kinetic energy, v",
         "Energia kinetyczna",
         "v",
         {{"m", {"1,20", "t"}}, {"Ek", {"240", "kJ"}}},
         20,
         "v = 20,0 m/s"},
    };
    for (const Example &e : examples) {
        SCOPED_TRACE(e.task);
        const Calculation result = Calculator::calculate(
            form(e.heading, e.unknown), QString::fromUtf8(e.unknown), e.inputs, constants());
        ASSERT_TRUE(result.ok) << result.message.toStdString() << " " << result.fieldErrors.size();
        EXPECT_NEAR(result.value / e.expected, 1, 1e-3);
        EXPECT_EQ(result.text.toStdString(), e.text);
        EXPECT_FALSE(result.numeric);
    }
}

TEST(Calculator, SaysAtTheFieldWhatIsWrongWithAnInput)
{
    const ComputableFormula &coulomb = form("Prawo Coulomba");
    const Inputs good {{"F", {"0,90", "N"}}, {"q1", {"2,0", "µC"}}, {"q2", {"5,0", "µC"}}};
    struct Case
    {
        const char *field;
        CalculatorInput input;
        const char *message;
    } cases[] = {
        {"F", {"", "N"}, "Wpisz liczbę"},
        {"F", {"0,9 N", "N"}, "Wpisz liczbę"},
        {"F", {"0", "N"}, "F musi być > 0"},
        {"F", {"-1", "N"}, "F musi być > 0"},
        {"q1", {"0", "µC"}, "q₁ nie może być równe 0"},
        {"q2", {"5", "m"}, "Ta jednostka nie pasuje do q₂"},
        {"q2", {"1e999", "C"}, "Liczba jest zbyt duża"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Inputs inputs = good;
        inputs.insert(QString::fromUtf8(c.field), c.input);
        const Calculation result =
            Calculator::calculate(coulomb, QStringLiteral("r"), inputs, constants());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.text.isEmpty());
        EXPECT_EQ(result.fieldErrors.value(QString::fromUtf8(c.field)).toStdString(), c.message);
    }
    // A constant left empty takes the sheet's value; overridden, the value typed.
    Inputs overridden = good;
    overridden.insert(QStringLiteral("k"), {QStringLiteral("9,0e9"), {}});
    const Calculation result =
        Calculator::calculate(coulomb, QStringLiteral("r"), overridden, constants());
    ASSERT_TRUE(result.ok);
    EXPECT_NEAR(result.value, std::sqrt(9e9 * 1e-11 / 0.9), 1e-9);
}

struct NoAnswer
{
    const char *task;
    const char *heading;
    const char *unknown;
    Inputs inputs;
    const char *message;
};

TEST(Calculator, SaysWhyThereIsNoPhysicalAnswer)
{
    const NoAnswer cases[] = {
        // From glass into air at 50°: sin β = 1,5·sin 50° = 1,15, total internal reflection.
        {"total internal reflection",
         "Prawo załamania światła",
         "beta",
         {{"alpha", {"50", "°"}}, {"n1", {"1,5", ""}}, {"n2", {"1", ""}}},
         "Brak rozwiązania: sin β wyszłoby > 1"},
        // 20 m/s cannot throw 50 m: sin 2α = g·z/v₀² = 1,23.
        {"oblique throw too far",
         "Rzut ukośny",
         "alpha",
         {{"z", {"50", "m"}}, {"v0", {"20", "m/s"}}},
         "Brak rozwiązania: sinus wyszedłby > 1"},
        // hf = 1,65 eV is below W = 2,1 eV: no photoelectrons.
        {"below the photoelectric threshold",
         "Zjawisko fotoelektryczne",
         "Ekmax",
         {{"h", {"6,626e-34", "J·s"}}, {"f", {"4e14", "Hz"}}, {"W", {"2,1", "eV"}}},
         "Brak rozwiązania fizycznego: Eₖ,ₘₐₓ wyszłoby < 0 (musi być ≥ 0)"},
        // The object in the focus: the image at infinity.
        {"object at the focus",
         "Równanie soczewki i zwierciadła",
         "y",
         {{"f", {"20", "cm"}}, {"x", {"20", "cm"}}},
         "Brak rozwiązania: y wyszłoby nieskończenie duże (dzielenie przez zero)"},
        // 2 Ω in parallel from a branch of 1,5 Ω: R₂ would be −6 Ω.
        {"impossible parallel resistance",
         "Łączenie oporników: Połączenie równoległe",
         "R2",
         {{"R", {"2", "Ω"}}, {"R1", {"1,5", "Ω"}}},
         "Brak rozwiązania fizycznego: R₂ wyszłoby < 0 (musi być > 0)"},
        // Faster than light: the root of a negative number.
        {"faster than light",
         "Pęd relatywistyczny",
         "p",
         {{"m", {"1", "kg"}}, {"v", {"4e8", "m/s"}}, {"c", {"3e8", "m/s"}}},
         "Brak rozwiązania fizycznego: pod pierwiastkiem wyszłaby liczba ujemna"},
        // An oscillator of 4 cm never reaches 6 cm: the numeric solve finds no root.
        {"beyond the amplitude",
         "Wychylenie",
         "t",
         {{"x", {"6", "cm"}},
          {"A", {"4", "cm"}},
          {"omega", {"2", "rad/s"}},
          {"phi0", {"0", "rad"}}},
         "Brak rozwiązania: żadne t nie spełnia wzoru przy tych danych"},
    };
    for (const NoAnswer &c : cases) {
        SCOPED_TRACE(c.task);
        const Calculation result = Calculator::calculate(
            form(c.heading, c.unknown), QString::fromUtf8(c.unknown), c.inputs, constants());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.text.isEmpty());
        EXPECT_TRUE(result.fieldErrors.isEmpty());
        EXPECT_EQ(result.message.toStdString(), c.message);
    }
}

TEST(Calculator, ShowsTheResultAgainInTheUnitAskedFor)
{
    struct Case
    {
        const char *heading;
        const char *unknown;
        Inputs inputs;
        const char *unit;
        const char *text;
    } cases[] = {
        // 2 mol at 27 °C in 10 dm³ and back: 1 mol, 22,4 l, 1013 hPa is 272,9 K, 0 °C.
        {"Równanie Clapeyrona",
         "T",
         {{"p", {"1013", "hPa"}},
          {"V", {"22,4", "l"}},
          {"n", {"1", "mol"}},
          {"R", {"8,31446", "J/(mol·K)"}}},
         "°C",
         "T = 273 K = 0 °C"},
        {"Energia kinetyczna",
         "v",
         {{"m", {"1200", "kg"}}, {"Ek", {"240", "kJ"}}},
         "km/h",
         "v = 20,0 m/s = 72,0 km/h"},
        {"Równanie soczewki i zwierciadła",
         "y",
         {{"f", {"20", "cm"}}, {"x", {"30", "cm"}}},
         "mm",
         "y = 0,600 m = 600 mm"},
        // The quantity's own unit is the automatic form: cm for 60 cm.
        {"Równanie soczewki i zwierciadła",
         "y",
         {{"f", {"20", "cm"}}, {"x", {"30", "cm"}}},
         "m",
         "y = 0,600 m = 60,0 cm"},
        // An energy asked for in J when W was typed in eV: J it is.
        {"Zjawisko fotoelektryczne",
         "Ekmax",
         {{"h", {"6,62607015e-34", "J·s"}}, {"f", {"7,49e14", "Hz"}}, {"W", {"2,10", "eV"}}},
         "mJ",
         "Eₖ,ₘₐₓ = 1,60·10⁻¹⁹ J = 1,60·10⁻¹⁶ mJ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Calculation result =
            Calculator::calculate(form(c.heading, c.unknown), QString::fromUtf8(c.unknown),
                                  c.inputs, constants(), QString::fromUtf8(c.unit));
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(result.text.toStdString(), c.text);
    }
}

TEST(Calculator, FirstSolvesForWhatTheFormulaGivesNeverForAConstant)
{
    struct Case
    {
        const char *heading;
        const char *expected;
    } cases[] = {
        {"Energia kinetyczna", "Ek"},
        {"Prawo Coulomba", "F"},
        {"Zjawisko fotoelektryczne", "f"}, // "hf = W + Eₖ,ₘₐₓ": not Planck's h
        {"Równanie soczewki i zwierciadła", "f"},
        {"Prawo załamania światła", "alpha"},
        {"Równanie Clapeyrona", "p"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Calculator::defaultUnknown(form(c.heading)).toStdString(), c.expected)
            << c.heading;
    // Over every committed form: one it can solve for, and no constant where others are.
    for (const ComputableFormula &formula : committedForms()) {
        SCOPED_TRACE(formula.linearText.toStdString());
        const ComputableQuantity *first = formula.quantity(Calculator::defaultUnknown(formula));
        ASSERT_TRUE(first);
        EXPECT_TRUE(formula.solvedFor(first->name));
        const bool onlyConstants = std::all_of(
            formula.rearrangements.begin(), formula.rearrangements.end(),
            [&](const Rearrangement &r) { return !formula.quantity(r.name)->constant.isEmpty(); });
        if (!onlyConstants)
            EXPECT_TRUE(first->constant.isEmpty()) << first->symbol.toStdString();
    }
}

// Found by the computable-form fuzzer (corpus file crash-quantity-name-muparser-refuses): a
// quantity named as muparser takes no variable, or a form it cannot read, threw out of the
// calculator and ended the program.
TEST(Calculator, AFormMuparserRefusesGivesNoResultAndThrowsNothing)
{
    ComputableFormula coulomb = form("Prawo Coulomba");
    ComputableFormula badName = coulomb;
    badName.quantities[1].name = QStringLiteral("k[");
    ComputableFormula badForm = coulomb;
    for (Rearrangement &r : badForm.rearrangements)
        r.expression = QStringLiteral("sqrt((q1*");
    const QHash<QString, CalculatorInput> inputs {
        {"F", {"0,9", "N"}}, {"q1", {"1", "µC"}}, {"q2", {"10", "µC"}}, {"k", {"9e9", ""}}};
    for (const ComputableFormula *formula : {&badName, &badForm}) {
        Calculation result;
        EXPECT_NO_THROW(
            result = Calculator::calculate(*formula, QStringLiteral("r"), inputs, constants()));
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.text.isEmpty());
    }
}

TEST(Calculator, SolvesNumericallyWhereThereIsNoClosedForm)
{
    // The lens equation as its residual alone, as a formula without a closed form is carried.
    ComputableFormula lens = form("Równanie soczewki i zwierciadła");
    lens.rearrangements = {{"x", "1/f - 1/x - 1/y", "1/f = 1/x + 1/y", {}, true}};
    const Calculation result = Calculator::calculate(
        lens, QStringLiteral("x"), {{"f", {"10", "cm"}}, {"y", {"15", "cm"}}}, constants());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(result.numeric);
    EXPECT_NEAR(result.value, 0.30, 1e-9);
    EXPECT_EQ(result.text.toStdString(), "x = 0,300 m = 30,0 cm");
}

// Every committed form through the real evaluator, solved for each of its quantities in turn:
// at a point where the formula holds (its first closed form computed from random values of
// the rest), each quantity comes back, or another root of the formula (an angle's other
// branch, a quadratic's other root) that gives the first quantity back. A form muparser reads
// otherwise than the authoring tool printed it, a unit the calculator does not know, or a
// numeric solve that finds nothing, fails here.
TEST(Calculator, EveryCommittedFormGivesItsFormulaBack)
{
    std::mt19937 random(24);
    std::uniform_real_distribution<double> magnitude(0.5, 3.0);
    // A value in SI typed in the quantity's own unit, which for Eₙ is eV and for a mass may be u.
    const auto typed = [](const ComputableQuantity &q, double siValue) {
        const auto own = Units::parse(q.unit);
        const double factor = own && own->offset == 0 && own->factor > 0 ? own->factor : 1;
        return CalculatorInput {QString::number(siValue / factor, 'g', 17), {}};
    };
    for (const ComputableFormula &formula : committedForms()) {
        SCOPED_TRACE(formula.heading.toStdString() + ": " + formula.linearText.toStdString());
        const Rearrangement *first = nullptr;
        for (const Rearrangement &r : formula.rearrangements)
            if (!r.numeric && !first)
                first = &r;
        ASSERT_TRUE(first) << "no closed form for any quantity";
        QHash<QString, int> comeBack;
        for (int attempt = 0; attempt < 60; ++attempt) {
            Inputs point;
            for (const ComputableQuantity &q : formula.quantities) {
                double value = magnitude(random);
                if ((q.condition.isEmpty() || q.condition == u"!=0") && random() % 2)
                    value = -value;
                if (q.name != first->name)
                    point.insert(q.name, typed(q, value));
            }
            const Calculation firstValue = Calculator::calculate(formula, first->name, point, {});
            if (!firstValue.ok)
                continue;
            point.insert(first->name, typed(*formula.quantity(first->name), firstValue.value));
            for (const Rearrangement &r : formula.rearrangements) {
                Inputs others = point;
                others.remove(r.name);
                const Calculation result = Calculator::calculate(formula, r.name, others, {});
                if (!result.ok)
                    continue;
                others.insert(r.name, typed(*formula.quantity(r.name), result.value));
                others.remove(first->name);
                const Calculation again = Calculator::calculate(formula, first->name, others, {});
                ASSERT_TRUE(again.ok) << r.name.toStdString() << " = " << result.value;
                EXPECT_NEAR(again.value / firstValue.value, 1, 1e-6)
                    << "solved for " << r.name.toStdString() << ": " << result.value;
                ++comeBack[r.name];
            }
        }
        for (const Rearrangement &r : formula.rearrangements)
            EXPECT_GT(comeBack.value(r.name), 0) << "never solved for " << r.name.toStdString();
    }
}

// The committed formulas that have no short closed form for a quantity, worked by hand.
TEST(Calculator, SolvesTheSheetsFormulasNumericallyForTheFirstRoot)
{
    const Example examples[] = {
        // Braking from 10 m/s at 2 m/s²: 16 m = 10t − t², t = 2 s or 8 s; it has gone 16 m
        // first after 2 s (at 8 s it would have come back, had it not stopped at 5 s).
        {"braking, t",
         "Droga",
         "t",
         {{"s", {"16,0", "m"}}, {"v0", {"10,0", "m/s"}}, {"a", {"-2,00", "m/s²"}}},
         2.0,
         "t = 2,00 s"},
        // An oscillator of 4 cm and ω = 2 rad/s from equilibrium first reaches 2 cm when
        // 2t = π/6, t = 0,262 s.
        {"oscillation, t",
         "Wychylenie",
         "t",
         {{"x", {"2,00", "cm"}},
          {"A", {"4,00", "cm"}},
          {"omega", {"2,00", "rad/s"}},
          {"phi0", {"0", "rad"}}},
         std::numbers::pi / 12,
         "t = 0,262 s = 262 ms"},
    };
    for (const Example &e : examples) {
        SCOPED_TRACE(e.task);
        const Calculation result = Calculator::calculate(
            form(e.heading, e.unknown), QString::fromUtf8(e.unknown), e.inputs, constants());
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_TRUE(result.numeric);
        EXPECT_NEAR(result.value / e.expected, 1, 1e-6);
        EXPECT_EQ(result.text.toStdString(), e.text);
    }
}

TEST(Calculator, ReadsTheConstantsFromTheirSheetsLinearText)
{
    const ConstantValues values = Calculator::readConstants({
        {QStringLiteral("Prędkość światła w próżni"), QStringLiteral("c = 299 792 458 m/s")},
        {QStringLiteral("Średni promień Ziemi"), QStringLiteral("R_Z = 6 371,0 km")},
        {QStringLiteral("Stała Stefana–Boltzmanna"),
         QStringLiteral("σ = 5,670 374 419…·10⁻⁸ W/(m²·K⁴)")},
        {QStringLiteral("Stała Plancka"), QStringLiteral("h = 6,626 070 15·10⁻³⁴ J·s")},
        {QStringLiteral("Stała Plancka"), QStringLiteral("h ≈ 4,135 667 697·10⁻¹⁵ eV·s")},
        {QStringLiteral("Jednostka masy atomowej"),
         QStringLiteral("1 u = 1,660 539 068 92·10⁻²⁷ kg")},
    });
    EXPECT_EQ(values.value(QStringLiteral("Prędkość światła w próżni")), 299792458);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("Średni promień Ziemi")), 6371000);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("Stała Stefana–Boltzmanna")), 5.670374419e-8);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("Stała Plancka")), 6.62607015e-34);
    // k of Coulomb's law follows from ε₀ by its form.
    ComputableQuantity k {"k",          "k", "N·m²/C²", ">0", "Przenikalność elektryczna próżni",
                          "1/(4*_pi*x)"};
    EXPECT_NEAR(*Calculator::constantValue(k, constants()) / 8.98755e9, 1, 1e-5);
}

TEST(Calculator, RefusesAMalformedFileOfForms)
{
    for (const char *text :
         {"solved\tr\tx\tr = x", "formula\tA\tB", "formula\tA\tB\tC\nquantity\tx\tx\tm\t>1",
          "formula\tA\tB\tC\nsolved\ty\t1\ty = 1", "formula\tA\tB\tC\nwhat\tever"}) {
        QString error;
        EXPECT_TRUE(Computable::parse(QString::fromUtf8(text), &error).isEmpty()) << text;
        EXPECT_TRUE(error.startsWith(u"Wiersz ")) << text;
    }
}

} // namespace
