// The constants of "Stałe fizyczne": the sheet's TeX, the table of content/README.md and this
// test's own copy of the values agree digit for digit; the exact values that follow from the SI's
// defining constants are recomputed; the digits stand in groups of three from the decimal comma.
#include "SheetSource.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// A missing file reads as empty. In the tests below that shows as a sheet that is not found or as
// a README without rows, and both end the test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString Content = QStringLiteral(WZORNIK_SOURCE_DIR "/content");

// How the value came about: fixed by the SI, following from fixed ones (cut off where the
// expansion goes on, or rounded after "≈"), or measured (CODATA 2022) and other data.
enum class Kind { Exact, Truncated, Rounded, Measured };

// The order of the table is part of the test: row i belongs to formula i of the sheet and to row i
// of the README. The symbol alone is no key, since "h", "m_p", "m_n" and "m_e" stand twice; the
// other tests add the kind or the TeX to tell the rows apart.
struct Constant
{
    const char *readme; // the symbol in the README's first column
    // The sign after the symbol belongs to the text: "h =" and "h \approx" are two different rows.
    const char *tex; // what the sheet's formula begins with
    // It is kept as text because the zeros at the end count: "6371.0" and "6.67430" would lose
    // theirs as numbers. The number of digits also sets how precisely a derived value is compared.
    const char *mantissa; // decimal point, no grouping
    // Zero where no power of ten is written, which is also what both parsers give then.
    int exponent;
    // Truncated demands an ellipsis in the sheet and in the README, and the other kinds forbid it.
    // For derived values the kind also decides between cutting off and rounding.
    Kind kind;
};

// CODATA 2022 and the SI, copied here on their own.
const Constant Constants[] = {
    {"g_n", "g_\\mathrm{n} =", "9.80665", 0, Kind::Exact},
    {"M_Z", "M_\\mathrm{Z} =", "5.9722", 24, Kind::Measured},
    {"R_Z", "R_\\mathrm{Z} =", "6371.0", 0, Kind::Measured},
    {"G", "G =", "6.67430", -11, Kind::Measured},
    {"N_A", "N_\\mathrm{A} =", "6.02214076", 23, Kind::Exact},
    {"V_m", "V_\\mathrm{m} =", "22.41396954", 0, Kind::Truncated},
    {"R", "R =", "8.314462618", 0, Kind::Truncated},
    {"k_B", "k_\\mathrm{B} =", "1.380649", -23, Kind::Exact},
    {"ε₀", "\\varepsilon_0 =", "8.8541878188", -12, Kind::Measured},
    {"μ₀", "\\mu_0 =", "1.25663706127", -6, Kind::Measured},
    {"c", "c =", "299792458", 0, Kind::Exact},
    {"h", "h =", "6.62607015", -34, Kind::Exact},
    {"h", "h \\approx", "4.135667697", -15, Kind::Rounded},
    {"e", "e =", "1.602176634", -19, Kind::Exact},
    {"m_e", "m_\\mathrm{e} =", "9.1093837139", -31, Kind::Measured},
    {"m_p", "m_\\mathrm{p} =", "1.67262192595", -27, Kind::Measured},
    {"m_n", "m_\\mathrm{n} =", "1.67492750056", -27, Kind::Measured},
    {"u", "1\\ \\mathrm{u} =", "1.66053906892", -27, Kind::Measured},
    {"1 eV", "1\\ \\mathrm{eV} =", "1.602176634", -19, Kind::Exact},
    {"σ", "\\sigma \\approx", "5.67037442", -8, Kind::Rounded},
    {"b", "b \\approx", "2.89777196", -3, Kind::Rounded},
    {"R∞", "R_\\infty =", "10973731.568157", 0, Kind::Measured},
    {"a₀", "a_0 =", "5.29177210544", -11, Kind::Measured},
    {"ħ", "\\hbar = \\frac{h}{2\\pi} \\approx", "1.05457182", -34, Kind::Rounded},
    {"1 u·c²", "1\\ \\mathrm{u}\\cdot c^2 =", "931.49410372", 0, Kind::Measured},
    {"m_e c²", "m_\\mathrm{e} c^2 =", "0.51099895069", 0, Kind::Measured},
    {"1 au", "1\\ \\mathrm{au} =", "149597870700", 0, Kind::Exact},
    {"M_S", "M_\\mathrm{S} =", "1.9884", 30, Kind::Measured},
    {"M_K", "M_\\mathrm{K} =", "7.346", 22, Kind::Measured},
    {"R_K", "R_\\mathrm{K} =", "1737.4", 0, Kind::Measured},
    {"d_K", "d_\\mathrm{K} =", "384400", 0, Kind::Measured},
    {"p_n", "p_\\mathrm{n} =", "101325", 0, Kind::Exact},
    {"T₀", "T_0 =", "273.15", 0, Kind::Exact},
    {"k", "k = \\frac{1}{4\\pi\\varepsilon_0} \\approx", "8.9875518", 9, Kind::Rounded},
    {"m_p", "m_\\mathrm{p} =", "1.0072764665789", 0, Kind::Measured}, // in u
    {"m_n", "m_\\mathrm{n} =", "1.00866491606", 0, Kind::Measured},
    {"m_e", "m_\\mathrm{e} =", "5.485799090441", -4, Kind::Measured},
    {"m_α", "m_\\alpha =", "4.001506179129", 0, Kind::Measured},
    {"m_H", "m_\\mathrm{H} \\approx", "1.00782503", 0, Kind::Rounded},
    {"m_p c²", "m_\\mathrm{p} c^2 =", "938.27208943", 0, Kind::Measured},
    {"m_n c²", "m_\\mathrm{n} c^2 =", "939.56542194", 0, Kind::Measured},
    {"v", "v \\approx", "343", 0, Kind::Measured},
    {"T_gw", "T_\\mathrm{gw} \\approx", "86164", 0, Kind::Rounded},
    {"1 rok", "1\\ \\mathrm{rok} =", "365.25", 0, Kind::Exact},
    {"1 kWh", "1\\ \\mathrm{kWh} =", "3.6", 6, Kind::Exact},
    {"1 atm", "1\\ \\mathrm{atm} =", "101325", 0, Kind::Exact},
    {"R_S", "R_\\mathrm{S} =", "6.957", 8, Kind::Measured},
    {"hc", "hc \\approx", "1239.84", 0, Kind::Rounded}, // in eV·nm
};

// Both parsers bring their notation to this form, so the sheet and the README can be held against
// the same row. A text that does not parse leaves the mantissa empty, which equals no constant.
struct Written
{
    QString mantissa; // decimal point, no grouping
    int exponent = 0;
    // Set by fromTex() only; fromReadme() leaves it false, and the grouping of the README is not
    // compared.
    bool grouped = false; // by three from the decimal comma both ways
    bool goesOn = false; // ends in an ellipsis
};

// "8{,}854\,187\,818\,8\cdot 10^{-12}\ \mathrm{...}" and the like, after the formula's symbol.
Written fromTex(const QString &rest)
{
    // For the text above the captures are "8", then "854\,187\,818\,8", nothing for the ellipsis,
    // and "-12". The pattern is tied to the start but not to the end, so the unit after the number
    // is passed over.
    static const QRegularExpression number(
        QStringLiteral("^\\s*((?:\\d+\\\\,)*\\d+)(?:\\{,\\}((?:\\d+\\\\,)*\\d+))?(\\\\ldots)?(?:"
                       "\\\\cdot\\s*10\\^\\{(-?\\d+)\\})?"));
    const QRegularExpressionMatch m = number.match(rest);
    Written w;
    if (!m.hasMatch())
        return w;
    const QStringList whole = m.captured(1).split(QStringLiteral("\\,"));
    // Splitting an empty text would give one empty piece, and the whole number would then get a
    // decimal point with nothing after it. The empty list keeps 299792458 as it is.
    const QStringList fraction =
        m.captured(2).isEmpty() ? QStringList() : m.captured(2).split(QStringLiteral("\\,"));
    w.mantissa = whole.join(QString()) +
        (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction.join(QString()));
    w.goesOn = !m.captured(3).isEmpty();
    // An empty capture converts to 0, the exponent the table has for values without a power of
    // ten.
    w.exponent = m.captured(4).toInt();
    // The leading group may have one to three digits. "299\,792\,458" passes, while the same
    // number written without spaces is one group of nine and fails.
    w.grouped = whole.first().size() <= 3 && !whole.first().isEmpty();
    for (qsizetype i = 1; i < whole.size(); ++i)
        w.grouped = w.grouped && whole[i].size() == 3;
    // Counted from the comma, every group but the last has exactly three digits and the last has
    // one to three: "854", "187", "818", "8" is right, "8541", "87" is not.
    for (qsizetype i = 0; i < fraction.size(); ++i)
        w.grouped = w.grouped &&
            (i + 1 < fraction.size() ? fraction[i].size() == 3 : fraction[i].size() <= 3);
    return w;
}

// "8,854 187 818 8·10⁻¹² F/m" and the like, from the README's table.
Written fromReadme(QString value)
{
    // The sign has to go first, because the pattern below expects a digit or a blank at the very
    // start.
    value.remove(QStringLiteral("≈ "));
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    static const QRegularExpression number(
        QStringLiteral("^([\\d ]+)(?:,([\\d ]*\\d))?(…)?(?:·10(⁻?[⁰¹²³⁴⁵⁶⁷⁸⁹]+))?"));
    const QRegularExpressionMatch m = number.match(value);
    Written w;
    if (!m.hasMatch())
        return w;
    // The pattern takes blanks along with the digits, the one before the unit too: "343 m/s" is
    // captured as "343 ". They are all removed, so the mantissa compares with the ungrouped one of
    // the table.
    w.mantissa = m.captured(1).trimmed().remove(QLatin1Char(' '));
    if (!m.captured(2).isEmpty())
        w.mantissa += QLatin1Char('.') + m.captured(2).remove(QLatin1Char(' '));
    w.goesOn = !m.captured(3).isEmpty();
    QString exponent;
    // The place of a character in the list of superscripts is its digit, so "⁻¹²" becomes "-12".
    // The pattern lets through only these ten and the raised minus, so indexOf() always finds one.
    for (const QChar c : m.captured(4))
        exponent += c == QChar(0x207B) ? QLatin1Char('-')
                                       : QLatin1Char(char('0' + superscripts.indexOf(c)));
    w.exponent = exponent.toInt();
    return w;
}

QStringList readmeRows()
{
    const QString readme = QString::fromUtf8(readFile(Content + QStringLiteral("/README.md")));
    // Each search starts where the one before it ended up, so that an equal header or a blank line
    // earlier in the README is not taken. Any of them may give -1, which is checked once after all
    // three.
    const qsizetype from = readme.indexOf(QStringLiteral("**Where the constants come from**"));
    const qsizetype header = readme.indexOf(QStringLiteral("| Constant | Value | Source |"), from);
    // The table ends at the first blank line. The file is read as raw bytes, so it needs plain
    // line feeds: with carriage returns between them the two would not stand side by side.
    const qsizetype end = readme.indexOf(QStringLiteral("\n\n"), header);
    if (from < 0 || header < 0 || end < 0)
        return {};
    // The first two lines are the header and the rule below it. The cut ends before the blank
    // line, so no empty row follows the last one.
    return readme.mid(header, end - header).split(QLatin1Char('\n')).mid(2);
}

// The value to `digits` significant digits, cut off or rounded.
QString significant(long double value, int digits, bool round)
{
    // The value must be above zero for the logarithm. For R, 8.31446261815... to 10 digits, the
    // exponent is 0, the division by 10^-9 gives 8314462618.15..., and cutting off leaves
    // 8314462618.
    const int exponent = int(std::floor(std::log10(value)));
    long double scaled = value / std::pow(10.0L, exponent - digits + 1);
    // An exact value may come out of the division as 1602176633.999..., and floor() would then
    // lose one; the factor lifts it by about 0.0000016, over the edge. Rounding can add a digit:
    // 9.9996 to four digits gives 10000.
    scaled = round ? std::round(scaled) : std::floor(scaled * (1 + 1e-15L));
    // The digits have to fit into 64 bits, which holds for up to 18 of them.
    return QString::number(qint64(scaled));
}

// Only the digits remain, so the power of ten plays no part in the comparison with significant().
// A mantissa that begins with "0." would keep its zero and never match, so it cannot be used
// there.
QString digitsOf(const char *mantissa)
{
    return QString::fromLatin1(mantissa).remove(QLatin1Char('.'));
}

} // namespace

TEST(Constants, SheetAndReadmeWriteTheSameDigitsInGroupsOfThree)
{
    const QList<SheetSource> sheets =
        SheetSources::parse(readFile(Content + QStringLiteral("/sources/sheets.txt")));
    // Points into the list above, which therefore has to stay alive and unchanged until the end of
    // the test.
    const SheetSource *constants = nullptr;
    for (const SheetSource &s : sheets) {
        if (s.title == QStringLiteral("Stałe fizyczne"))
            constants = &s;
    }
    ASSERT_NE(constants, nullptr);
    const QStringList formulas = constants->formulas();
    const QStringList rows = readmeRows();
    ASSERT_EQ(rows.size(), std::size(Constants));
    // With equal counts the index of the table is valid in both lists. A constant added in only
    // one of the three places stops the test here, before rows are compared with the wrong
    // neighbours.
    ASSERT_EQ(formulas.size(), std::size(Constants)) << "a constant without its row here";

    for (size_t i = 0; i < std::size(Constants); ++i) {
        const Constant &c = Constants[i];
        SCOPED_TRACE(c.tex);
        const QString tex = QString::fromLatin1(c.tex);
        // Fatal, because the next line cuts off as many characters as the symbol has; behind
        // another symbol the number would begin in the wrong place.
        ASSERT_TRUE(formulas[i].startsWith(tex)) << formulas[i].toStdString();
        const Written sheet = fromTex(formulas[i].mid(tex.size()));
        EXPECT_EQ(sheet.mantissa, QLatin1String(c.mantissa));
        EXPECT_EQ(sheet.exponent, c.exponent);
        EXPECT_TRUE(sheet.grouped) << formulas[i].toStdString();
        EXPECT_EQ(sheet.goesOn, c.kind == Kind::Truncated);

        // The separators at the two ends of a row lack a blank on one side and are not split at:
        // "| c | 1 m | SI |" gives "| c", "1 m" and "SI |". Hence three cells, and the bar before
        // the symbol in the comparison below.
        const QStringList cells = rows[int(i)].split(QStringLiteral(" | "));
        ASSERT_EQ(cells.size(), 3) << rows[int(i)].toStdString();
        EXPECT_EQ(cells[0], QStringLiteral("| ") + QString::fromUtf8(c.readme));
        const Written readme = fromReadme(cells[1]);
        EXPECT_EQ(readme.mantissa, QLatin1String(c.mantissa)) << cells[1].toStdString();
        EXPECT_EQ(readme.exponent, c.exponent) << cells[1].toStdString();
        EXPECT_EQ(readme.goesOn, c.kind == Kind::Truncated);
        EXPECT_EQ(cells[2].contains(QLatin1String("CODATA 2018")), false);
        // The negative exponent picks out constants such as G, ε₀ and the masses in kilograms.
        // Measured values with an exponent of zero or more, such as the mass of the Earth, may
        // name another source.
        if (c.kind == Kind::Measured && c.exponent < 0) {
            EXPECT_TRUE(cells[2].startsWith(QLatin1String("CODATA 2022")));
        }
    }
}

TEST(Constants, ExactValuesFollowFromTheDefiningConstants)
{
    // The constants are written out again as long double literals, so the derived values keep the
    // extra precision and do not depend on the table they are compared with.
    const long double h = 6.62607015e-34L, e = 1.602176634e-19L, k = 1.380649e-23L,
                      nA = 6.02214076e23L, c = 299792458.0L;
    const long double epsilon0 = 8.8541878188e-12L; // CODATA 2022
    const long double pi = 3.141592653589793238462643383279502884L;
    // Wien's displacement: the root of x = 5 (1 - e^-x).
    long double x = 5;
    // The first step gives 5 * (1 - e^-5) = 4.9663, and the values settle at 4.96511. Each step
    // leaves about a thirtieth of the error, so sixty go far beyond the precision of the type.
    // Starting at 5 also keeps clear of the other root, 0.
    for (int i = 0; i < 60; ++i)
        x = 5 * (1 - std::exp(-x));
    const struct
    {
        const char *name;
        long double value;
        Kind kind;
    } derived[] = {
        {"R", nA * k, Kind::Truncated},
        {"V_m", nA * k * 273.15L / 101325 * 1000, Kind::Truncated}, // dm³/mol
        {"σ", 2 * std::pow(pi, 5) * std::pow(k, 4) / (15 * std::pow(h, 3) * c * c), Kind::Rounded},
        {"b", h * c / (k * x), Kind::Rounded},
        {"h", h / e, Kind::Rounded}, // in eV·s
        {"ħ", h / (2 * pi), Kind::Rounded},
        {"k", 1 / (4 * pi * epsilon0), Kind::Rounded}, // from the measured ε₀
        {"hc", h * c / e * 1e9L, Kind::Rounded}, // in eV·nm
    };
    for (const auto &d : derived) {
        SCOPED_TRACE(d.name);
        const Constant *written = nullptr;
        for (const Constant &constant : Constants) {
            // The kind is needed beside the symbol: "h" stands once as exact in J·s and once as
            // rounded in eV·s, and only the second is derived here.
            if (QString::fromUtf8(constant.readme) == QString::fromUtf8(d.name) &&
                constant.kind == d.kind)
                written = &constant;
        }
        ASSERT_NE(written, nullptr);
        const QString digits = digitsOf(written->mantissa);
        // The table sets the number of digits. V_m comes to 22.413969545..., and its ten digits
        // cut off are 2241396954; rounded they would end in 5, so the kind decides the result.
        EXPECT_EQ(significant(d.value, int(digits.size()), d.kind == Kind::Rounded), digits);
    }
    // This tries the cutting off on a value that is already exact: its ten digits have to come
    // back with the last one unchanged.
    EXPECT_EQ(significant(e, 10, false), digitsOf("1.602176634"));
}

// The masses written in kilograms, in u and as energies are CODATA's values of one quantity each:
// a digit mistyped in one of them breaks its agreement with the others.
TEST(Constants, MassesInKilogramsInUAndInMeVAgree)
{
    // Symbol and TeX together find the row. GoogleTest's fatal assertions cannot be used in a
    // function that returns a value, so a missing row adds a failure and gives 0.
    const auto value = [](const char *readme, const char *tex) -> long double {
        for (const Constant &c : Constants) {
            if (QString::fromUtf8(c.readme) == QString::fromUtf8(readme) &&
                QString::fromLatin1(c.tex) == QString::fromLatin1(tex))
                return std::stold(c.mantissa) * std::pow(10.0L, c.exponent);
        }
        ADD_FAILURE() << readme << " " << tex;
        return 0;
    };
    const long double u = value("u", "1\\ \\mathrm{u} =");
    const long double uc2 = value("1 u·c²", "1\\ \\mathrm{u}\\cdot c^2 =");
    const struct
    {
        const char *name, *energy; // the README's symbol, the energy's TeX
    } masses[] = {
        {"m_p", "m_\\mathrm{p} c^2 ="},
        {"m_n", "m_\\mathrm{n} c^2 ="},
        {"m_e", "m_\\mathrm{e} c^2 ="},
    };
    // Keeps the masses in u by symbol for the hydrogen atom below, which needs the proton and the
    // electron together.
    std::map<std::string, long double> inUOf;
    for (const auto &m : masses) {
        SCOPED_TRACE(m.name);
        // The table lists the value in kilograms first, the one in u after it.
        long double kilograms = 0, inU = 0;
        // The zero in kilograms means that no row was seen yet: for "m_p" the first hit,
        // 1.67262192595e-27, goes there and the second, 1.0072764665789, goes to inU. The order of
        // the rows in the table must therefore stay.
        for (const Constant &c : Constants) {
            if (QString::fromUtf8(c.readme) != QString::fromUtf8(m.name))
                continue;
            const long double v = std::stold(c.mantissa) * std::pow(10.0L, c.exponent);
            (kilograms == 0 ? kilograms : inU) = v;
        }
        // Both are divisors or factors below; a symbol that stands only once in the table stops
        // the test here.
        ASSERT_GT(kilograms, 0);
        ASSERT_GT(inU, 0);
        inUOf[m.name] = inU;
        // The ratio has to be 1 within 1e-9, so a slip in the eighth decimal of the proton's mass
        // in u already fails. The division is done in long double and only its result narrowed.
        EXPECT_NEAR(double(inU * u / kilograms), 1.0, 1e-9);
        const QString energyName = QString::fromUtf8(m.name) + QStringLiteral(" c²");
        // The temporary byte array lives until the call has returned, so the pointer into it holds
        // for the whole search.
        const long double energy = value(energyName.toUtf8().constData(), m.energy);
        EXPECT_NEAR(double(inU * uc2 / energy), 1.0, 1e-9);
    }
    // The hydrogen atom: a proton and an electron less their 13,6 eV of binding.
    const long double hydrogen = value("m_H", "m_\\mathrm{H} \\approx");
    const long double protonAndElectron = inUOf["m_p"] + inUOf["m_e"];
    // The binding takes 13.598e-6 MeV / 931.494 MeV, about 1.46e-8 u. That is more than the
    // tolerance: 1.00782505 without it would miss the 1.00782503 of the table, and with it the two
    // differ by about 2e-9.
    EXPECT_NEAR(double(hydrogen), double(protonAndElectron - 13.598e-6L / uc2), 1e-8);
    // The alpha particle in u against its CODATA 2022 mass in kilograms.
    EXPECT_NEAR(double(value("m_α", "m_\\alpha =") * u / 6.6446573450e-27L), 1.0, 1e-9);
}
