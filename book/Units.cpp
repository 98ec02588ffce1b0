/*
 * Turns a written unit into a dimension and a factor to SI, and lists the units a quantity may be
 * entered in. parse settles the dimensionless forms, overlong text and a lone °C itself, and hands
 * the rest to Parser, a recursive descent over the text whose names factorOf looks up in the
 * tables below. choicesFor goes the other way: it builds candidate symbols and runs each through
 * parse, keeping those whose dimension equals the SI unit's. The tables are constant and a Parser
 * lives for one call, so no state passes between calls.
 */
#include "Units.h"

#include <cmath>
#include <numbers>

namespace Units {
namespace {

// Exponents in the order of Dimension, with trailing zeros left out: dim(2, 1, -2) is m²·kg·s⁻²,
// the joule.
constexpr Dimension dim(int m, int kg = 0, int s = 0, int A = 0, int K = 0, int mol = 0, int cd = 0)
{
    return {m, kg, s, A, K, mol, cd};
}

struct Symbol
{
    const char16_t *symbol;
    Dimension dimension;
    // Takes one of this unit to the coherent SI unit. The gram has 1e-3 because the kilogram is
    // the coherent one, so "kg" comes out as 1e-3 · 10³ = 1.
    double factor;
    // When false, factorOf refuses a prefix in front of the symbol, so "kmin" is no unit although
    // "min" is.
    bool prefixable;
};

// The named units: the SI base and derived units, then those accepted beside them.
const Symbol symbols[] = {
    {u"m", dim(1), 1, true},
    {u"g", dim(0, 1), 1e-3, true},
    {u"s", dim(0, 0, 1), 1, true},
    {u"A", dim(0, 0, 0, 1), 1, true},
    {u"K", dim(0, 0, 0, 0, 1), 1, true},
    {u"mol", dim(0, 0, 0, 0, 0, 1), 1, true},
    {u"cd", dim(0, 0, 0, 0, 0, 0, 1), 1, true},
    {u"N", dim(1, 1, -2), 1, true},
    {u"J", dim(2, 1, -2), 1, true},
    {u"W", dim(2, 1, -3), 1, true},
    {u"Pa", dim(-1, 1, -2), 1, true},
    {u"Hz", dim(0, 0, -1), 1, true},
    {u"C", dim(0, 0, 1, 1), 1, true},
    {u"V", dim(2, 1, -3, -1), 1, true},
    {u"F", dim(-2, -1, 4, 2), 1, true},
    {u"Ω", dim(2, 1, -3, -2), 1, true},
    {u"S", dim(-2, -1, 3, 2), 1, true},
    {u"T", dim(0, 1, -2, -1), 1, true},
    {u"Wb", dim(2, 1, -2, -1), 1, true},
    {u"H", dim(2, 1, -2, -2), 1, true},
    {u"Bq", dim(0, 0, -1), 1, true},
    {u"Gy", dim(2, 0, -2), 1, true},
    {u"Sv", dim(2, 0, -2), 1, true},
    {u"lm", dim(0, 0, 0, 0, 0, 0, 1), 1, true},
    {u"lx", dim(-2, 0, 0, 0, 0, 0, 1), 1, true},
    {u"rad", dim(0), 1, true},
    {u"sr", dim(0), 1, false},
    {u"dB", dim(0), 1, false},
    {u"°", dim(0), std::numbers::pi / 180, false},
    {u"min", dim(0, 0, 1), 60, false},
    {u"h", dim(0, 0, 1), 3600, false},
    {u"d", dim(0, 0, 1), 86400, false},
    {u"doba", dim(0, 0, 1), 86400, false},
    {u"rok", dim(0, 0, 1), 365.25 * 86400, false},
    {u"l", dim(3), 1e-3, true},
    {u"L", dim(3), 1e-3, true},
    {u"t", dim(0, 1), 1e3, false},
    {u"u", dim(0, 1), 1.66053906892e-27, false},
    {u"eV", dim(2, 1, -2), 1.602176634e-19, true},
    {u"Wh", dim(2, 1, -2), 3600, true},
    {u"Ah", dim(0, 0, 1, 1), 3600, true},
    {u"au", dim(1), 1.495978707e11, false},
    {u"AU", dim(1), 1.495978707e11, false},
    {u"ly", dim(1), 9.4607304725808e15, false},
    {u"bar", dim(-1, 1, -2), 1e5, true},
    {u"atm", dim(-1, 1, -2), 101325, false},
    {u"°C", dim(0, 0, 0, 0, 1), 1, false},
    {u"e", dim(0, 0, 1, 1), 1.602176634e-19, false},
};

struct Prefix
{
    char16_t symbol;
    int exponent;
};

// Micro is listed twice because the micro sign and the Greek letter mu are different characters
// that look alike; either may be typed.
const Prefix prefixes[] = {{u'Y', 24},  {u'Z', 21},  {u'E', 18},  {u'P', 15},  {u'T', 12},
                           {u'G', 9},   {u'M', 6},   {u'k', 3},   {u'h', 2},   {u'd', -1},
                           {u'c', -2},  {u'm', -3},  {u'µ', -6},  {u'μ', -6},  {u'n', -9},
                           {u'p', -12}, {u'f', -15}, {u'a', -18}, {u'z', -21}, {u'y', -24}};

// An exact, case-sensitive match. The pointer refers to the constant table, so it stays valid;
// null means the text is not a bare symbol of the table, which is also the case for "kg".
const Symbol *findSymbol(QStringView text)
{
    for (const Symbol &s : symbols)
        if (text == QStringView(s.symbol))
            return &s;
    return nullptr;
}

// One factor without its power: a named unit, else a prefix and a prefixable unit.
std::optional<std::pair<Dimension, double>> factorOf(QStringView text)
{
    // The whole name goes first, or a prefix would split symbols that merely begin like one: "cd"
    // would become a hundredth of a day if days took prefixes, and "Pa" must stay the pascal.
    if (const Symbol *s = findSymbol(text))
        return std::pair {s->dimension, s->factor};
    if (text.size() < 2)
        return std::nullopt;
    for (const Prefix &p : prefixes) {
        if (text.front() != QChar(p.symbol))
            continue;
        // What follows the prefix must be a complete symbol, so prefixes do not stack. "keV" gives
        // k and "eV", hence 1.602176634e-19 · 10³.
        const Symbol *s = findSymbol(text.mid(1));
        if (s && s->prefixable)
            return std::pair {s->dimension, s->factor * std::pow(10.0, p.exponent)};
    }
    return std::nullopt;
}

int superscriptDigit(QChar c)
{
    // The position in this string is the digit's value, so the order matters; indexOf gives -1 for
    // any other character, which exponent() takes as the end of the number.
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    return int(digits.indexOf(c));
}

bool isUnitLetter(QChar c)
{
    return c.isLetter() || c == u'°' || c == u'Ω' || c == u'µ';
}

// Walks the text once with m_at as the only cursor; product, factor and exponent each leave it
// just past what they accepted. On failure the unit is half filled, and run drops it. The text is
// held by reference and must outlive the parser.
class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {
    }

    std::optional<Unit> run(QString *error)
    {
        Unit unit;
        unit.symbol = m_text;
        // Parsing must also reach the end of the text, since product stops quietly at a character
        // it does not know: "m)" reads the metre and then fails here.
        if (!product(unit, 1) || m_at != m_text.size()) {
            if (error)
                *error = m_error.isEmpty() ? QStringLiteral("Nieznana jednostka: %1").arg(m_text)
                                           : m_error;
            return std::nullopt;
        }
        return unit;
    }

private:
    // factor (("·" | "*" | "/") factor)*; a "/" divides by the one factor or group after it.
    bool product(Unit &unit, int sign)
    {
        if (!factor(unit, sign))
            return false;
        // The sign is taken afresh from the caller's at each operator, so a division reaches one
        // factor only: "J/mol·K" is J·mol⁻¹·K, while "J/(mol·K)" divides by both.
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            int next = sign;
            if (c == u'/')
                next = -sign;
            else if (c != u'·' && c != u'*' && c != u'⋅')
                break;
            ++m_at;
            if (!factor(unit, next))
                return false;
        }
        return true;
    }

    bool factor(Unit &unit, int sign)
    {
        if (m_at < m_text.size() && m_text[m_at] == u'(') {
            ++m_at;
            // The group inherits the sign, so a "/" inside a divided group multiplies again. No
            // power is read after the closing bracket: "(m)²" leaves the "²" unread and is
            // refused.
            if (!product(unit, sign))
                return false;
            if (m_at >= m_text.size() || m_text[m_at] != u')')
                return false;
            ++m_at;
            return true;
        }
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isUnitLetter(m_text[m_at]))
            ++m_at;
        const QStringView name = QStringView(m_text).mid(start, m_at - start);
        if (name.isEmpty())
            return false;
        const auto found = factorOf(name);
        if (!found) {
            // Names the one symbol that failed; run reports the whole text only when this is
            // empty, as after a syntax error.
            m_error = QStringLiteral("Nieznana jednostka: %1").arg(name);
            return false;
        }
        // A division and a negative power cancel: "/s⁻¹" gives -1 · -1 = 1.
        const int power = sign * exponent();
        // Zero stands both for a written power of 0 and for a power sign without digits, so "m⁰"
        // and "m^" are both refused.
        if (power == 0)
            return false;
        for (int i = 0; i < 7; ++i)
            unit.dimension[i] += power * found->first[i];
        // The prefix is raised together with its unit: "cm²" gives 0.01² = 1e-4. For "km/h" the
        // steps are 1000 and then 3600⁻¹, about 0.2778.
        unit.factor *= std::pow(found->second, power);
        return true;
    }

    // An integer power: superscripts ("²", "⁻¹") or "^" and digits ("^-1"); 1 when none.
    int exponent()
    {
        int sign = 1;
        int value = 0;
        bool digits = false;
        if (m_at < m_text.size() && m_text[m_at] == u'^') {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == u'-' || m_text[m_at] == u'−')) {
                sign = -1;
                ++m_at;
            }
            // The limit is tested before each digit, so the value never passes 999 and cannot
            // overflow. Digits beyond that stay unread and make run refuse the text.
            while (m_at < m_text.size() && m_text[m_at].isDigit() && value < 100) {
                value = value * 10 + m_text[m_at].digitValue();
                digits = true;
                ++m_at;
            }
        } else {
            if (m_at < m_text.size() && m_text[m_at] == u'⁻') {
                sign = -1;
                ++m_at;
            }
            while (m_at < m_text.size() && superscriptDigit(m_text[m_at]) >= 0 && value < 100) {
                value = value * 10 + superscriptDigit(m_text[m_at]);
                digits = true;
                ++m_at;
            }
            // No mark at all means the first power; a lone "⁻" falls through and yields 0, which
            // factor refuses.
            if (!digits && sign > 0)
                return 1;
        }
        return digits ? sign * value : 0;
    }

    const QString &m_text;
    qsizetype m_at = 0;
    QString m_error;
};

// The prefixes offered beside a unit that takes them, by the unit's symbol.
QList<int> usualPrefixes(const QString &symbol)
{
    // These are powers of ten for choicesFor to turn into symbols; an empty list leaves the unit
    // with only what the table of other units adds.
    if (symbol == u"m")
        return {-9, -6, -3, -2, -1, 3};
    if (symbol == u"kg")
        return {};
    if (symbol == u"s")
        return {-9, -6, -3};
    if (symbol == u"F")
        return {-12, -9, -6, -3};
    if (symbol == u"H" || symbol == u"T" || symbol == u"A" || symbol == u"C")
        return {-9, -6, -3};
    if (symbol == u"K" || symbol == u"rad" || symbol == u"mol" || symbol == u"cd")
        return {};
    if (symbol == u"Pa")
        return {2, 3, 6};
    if (symbol == u"Hz")
        return {3, 6, 9, 12, 15};
    return {-6, -3, 3, 6, 9};
}

// The usual units beside the SI ones, offered wherever their dimension fits.
const char16_t *const others[] = {
    u"g",     u"mg",  u"t",     u"u",       u"°",         u"km/h",  u"km/s", u"min", u"h",
    u"d",     u"rok", u"cm²",   u"mm²",     u"dm²",       u"cm³",   u"dm³",  u"l",   u"ml",
    u"g/cm³", u"eV",  u"keV",   u"MeV",     u"kWh",       u"mAh",   u"Ah",   u"au",  u"ly",
    u"bar",   u"atm", u"kJ/kg", u"J/(g·K)", u"kJ/(kg·K)", u"g/mol", u"km",   u"e"};

} // namespace

std::optional<Unit> parse(const QString &text, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == u"1" || trimmed == u"—" || trimmed == u"-") {
        Unit unit;
        return unit;
    }
    // The limit also bounds how deep nested brackets can make the parser recurse.
    if (trimmed.size() > 40) {
        if (error)
            *error = QStringLiteral("Nieznana jednostka");
        return std::nullopt;
    }
    // Must come before the parser, whose table entry has no offset. Alone, 20 °C becomes 20 +
    // 273.15 = 293.15 K; within a product such as "J/°C" the degree counts as a kelvin.
    if (trimmed == u"°C") {
        Unit unit;
        unit.symbol = trimmed;
        unit.dimension = dim(0, 0, 0, 0, 1);
        unit.offset = 273.15;
        return unit;
    }
    return Parser(trimmed).run(error);
}

// An empty string means no prefix is needed, while nothing means the exponent has none here, so a
// caller must tell the two apart.
std::optional<QString> prefixFor(int exponent)
{
    switch (exponent) {
    case -12:
        return QStringLiteral("p");
    case -9:
        return QStringLiteral("n");
    case -6:
        return QStringLiteral("µ");
    case -3:
        return QStringLiteral("m");
    case 0:
        return QString();
    case 3:
        return QStringLiteral("k");
    case 6:
        return QStringLiteral("M");
    case 9:
        return QStringLiteral("G");
    case 12:
        return QStringLiteral("T");
    case 15:
        return QStringLiteral("P");
    default:
        return std::nullopt;
    }
}

// Compares the whole text, so a compound such as "m/s" gives false. The list is narrower than the
// prefixable flag: "mK" can be entered, yet a result in K gets no prefix.
bool takesPrefix(const QString &siUnit)
{
    static const QStringList prefixed = {u"m"_qs, u"kg"_qs, u"s"_qs,  u"A"_qs, u"N"_qs, u"J"_qs,
                                         u"W"_qs, u"Pa"_qs, u"Hz"_qs, u"C"_qs, u"V"_qs, u"F"_qs,
                                         u"Ω"_qs, u"T"_qs,  u"Wb"_qs, u"H"_qs, u"Bq"_qs};
    return prefixed.contains(siUnit);
}

QString defaultChoice(const QString &siUnit)
{
    return siUnit == u"rad" ? QStringLiteral("°") : siUnit;
}

QList<Unit> choicesFor(const QString &siUnit, bool absoluteTemperature)
{
    const auto si = parse(siUnit);
    if (!si)
        return {};
    QList<Unit> choices {*si};
    // Returns early because a comparison of dimensions alone would treat unrelated dimensionless
    // units as alike; only the radian gets a companion, the degree.
    if (si->dimension == Dimension {}) {
        if (siUnit == u"rad")
            choices.append(*parse(QStringLiteral("°")));
        return choices;
    }
    // Guards against a symbol offered twice: for "m", "km" comes from the prefixes and again from
    // the other units.
    QStringList seen {si->symbol};
    const auto add = [&](const QString &symbol) {
        if (seen.contains(symbol))
            return;
        const auto unit = parse(symbol);
        if (unit && unit->dimension == si->dimension) {
            choices.append(*unit);
            seen.append(symbol);
        }
    };
    // A compound unit is not in the table and so gets no prefixes. Neither is "kg", whose g, mg, t
    // and u come from the other units.
    if (findSymbol(siUnit) && findSymbol(siUnit)->prefixable)
        for (int exponent : usualPrefixes(siUnit)) {
            // The prefixes h, d and c are spelled out here because prefixFor does not give them;
            // an exponent unknown to both ends as an empty string and is skipped.
            QString prefix = exponent == 2 ? QStringLiteral("h")
                : exponent == -2           ? QStringLiteral("c")
                : exponent == -1           ? QStringLiteral("d")
                                           : prefixFor(exponent).value_or(QString());
            if (!prefix.isEmpty())
                add(prefix + siUnit);
        }
    for (const char16_t *other : others)
        add(QString::fromUtf16(other));
    if (absoluteTemperature && si->dimension == dim(0, 0, 0, 0, 1))
        add(QStringLiteral("°C"));
    return choices;
}

} // namespace Units
