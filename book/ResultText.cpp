#include "ResultText.h"

#include "Units.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace ResultText {
namespace {

QString superscript(int n)
{
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text;
    for (QChar c : QString::number(std::abs(n)))
        text.append(digits[c.digitValue()]);
    return (n < 0 ? QStringLiteral("⁻") : QString()) + text;
}

QString withComma(QString text)
{
    text.replace(u'.', u',');
    if (text.startsWith(u'-'))
        text.replace(0, 1, u'−');
    return text;
}

// The decimal exponent of `value` once rounded to `figures` figures (9,996 to 3 is 10,0).
int roundedExponent(double value, int figures)
{
    int exponent = int(std::floor(std::log10(std::fabs(value))));
    const double scale = std::pow(10.0, figures - 1 - exponent);
    if (std::fabs(std::round(value * scale)) >= std::pow(10.0, figures))
        ++exponent;
    return exponent;
}

// `value` to `figures` significant figures with `exponent` taken out as a power of ten.
QString mantissa(double value, int figures, int exponent)
{
    const double scaled = value / std::pow(10.0, exponent);
    const int decimals = std::max(0, figures - 1 - roundedExponent(scaled, figures));
    return withComma(QLocale::c().toString(scaled, 'f', decimals));
}

// The Polish word for years after a number as written: "1 rok", "3 lata", "17 lat", "2,5 roku".
QString yearsAfter(const QString &numberText)
{
    if (numberText.contains(QStringLiteral("·10")))
        return QStringLiteral("lat");
    if (numberText.contains(u','))
        return QStringLiteral("roku");
    const long long n = std::llabs(numberText.toLongLong());
    if (n == 1)
        return QStringLiteral("rok");
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        return QStringLiteral("lata");
    return QStringLiteral("lat");
}

// "value unit", the number to `figures` figures; years with their Polish word.
QString withUnit(double value, const QString &unit, int figures)
{
    const QString text = ResultText::number(value, figures);
    if (unit == u"rok")
        return text + u' ' + yearsAfter(text);
    if (unit.isEmpty() || unit == u"°")
        return text + unit;
    return text + u' ' + unit;
}

// The unit that reads best for an automatic second form of `value` in `unit`, and the factor
// from `unit` to it; nothing where the unit itself reads best.
std::optional<std::pair<QString, double>> betterUnit(double value, const QString &unit, int figures)
{
    if (unit == u"rad")
        return std::pair {QStringLiteral("°"), 180 / std::numbers::pi};
    if (value == 0 || !Units::takesPrefix(unit))
        return std::nullopt;
    const double magnitude = std::fabs(value);
    if (unit == u"s") {
        // Beyond the second a student counts in minutes, hours, days and years.
        struct Span
        {
            const char16_t *unit;
            double seconds;
        };
        static const Span spans[] = {
            {u"rok", 365.25 * 86400}, {u"d", 86400}, {u"h", 3600}, {u"min", 60}};
        for (const Span &span : spans)
            if (magnitude >= span.seconds)
                return std::pair {QString::fromUtf16(span.unit), 1 / span.seconds};
        if (magnitude >= 1e-9 && magnitude < 1) {
            const int step = int(std::floor(roundedExponent(value, figures) / 3.0)) * 3;
            if (step == 0) // 0,9996 s rounds to 1,00 s
                return std::nullopt;
            return std::pair {*Units::prefixFor(step) + unit, std::pow(10.0, -step)};
        }
        return std::nullopt;
    }
    if (unit == u"m") {
        // Kilometres, as far as the tasks go (150 mln km to the Sun); no Mm or Gm.
        if (magnitude >= 1e12)
            return std::nullopt;
        if (magnitude >= 1000)
            return std::pair {QStringLiteral("km"), 1e-3};
        if (magnitude < 1 && roundedExponent(value, figures) >= -2)
            return std::pair {QStringLiteral("cm"), 100.0};
    }
    if (unit == u"kg" && magnitude >= 1000 && magnitude < 1e9)
        return std::pair {QStringLiteral("t"), 1e-3};
    // Kilograms take their prefix as grams do; everything else its own symbol.
    const bool kilograms = unit == u"kg";
    const double inBase = kilograms ? value * 1000 : value;
    const int step = int(std::floor(roundedExponent(inBase, figures) / 3.0)) * 3;
    const auto prefix = Units::prefixFor(step);
    if (!prefix || (step == 0 && !kilograms) || (kilograms && step >= 3))
        return std::nullopt;
    return std::pair {*prefix + (kilograms ? QStringLiteral("g") : unit),
                      std::pow(10.0, -step) * (kilograms ? 1000 : 1)};
}

// The subscript form of a character, or a null QChar where Unicode has none.
QChar subscriptOf(QChar c)
{
    static const QString plain = QStringLiteral("0123456789aehijklmnoprstuvxβγρφχ+-=()");
    static const QString lowered = QStringLiteral("₀₁₂₃₄₅₆₇₈₉ₐₑₕᵢⱼₖₗₘₙₒₚᵣₛₜᵤᵥₓᵦᵧᵨᵩᵪ₊₋₌₍₎");
    static const QString already = QStringLiteral("₀₁₂₃₄₅₆₇₈₉ₐₑₕᵢⱼₖₗₘₙₒₚᵣₛₜᵤᵥₓᵦᵧᵨᵩᵪ");
    if (already.contains(c))
        return c;
    const qsizetype at = plain.indexOf(c);
    return at < 0 ? QChar() : lowered[at];
}

// Each "_" and the run of letters and digits after it, given to `subscript`.
template<typename Subscript>
QString replaceSubscripts(const QString &text, Subscript subscript, bool escape)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_') {
            qsizetype end = i + 1;
            while (end < text.size() && text[end].isLetterOrNumber())
                ++end;
            if (end > i + 1) {
                result += subscript(text.mid(i + 1, end - i - 1));
                i = end - 1;
                continue;
            }
        }
        result += escape ? QString(text[i]).toHtmlEscaped() : QString(text[i]);
    }
    return result;
}

} // namespace

QString number(double value, int figures)
{
    figures = std::clamp(figures, 1, 15);
    if (value == 0)
        return figures > 1 ? QStringLiteral("0,") + QString(figures - 1, u'0')
                           : QStringLiteral("0");
    const int exponent = roundedExponent(value, figures);
    if (exponent >= -2 && exponent < 3)
        return mantissa(value, figures, 0);
    return mantissa(value, figures, exponent) + QStringLiteral("·10") + superscript(exponent);
}

QString format(const QString &label, double value, const QString &unit, int figures,
               const QString &also, bool difference)
{
    figures = std::clamp(figures, 1, 15);
    const bool dimensionless = unit.isEmpty() || unit == u"1";
    const QString text =
        label + QStringLiteral(" = ") + withUnit(value, dimensionless ? QString() : unit, figures);
    if (!also.isEmpty()) {
        const auto own = Units::parse(unit);
        const auto other = Units::parse(also);
        if (!own || !other || own->dimension != other->dimension || other->factor <= 0 ||
            also == unit)
            return text;
        const double si = value * own->factor + (difference ? 0 : own->offset);
        const double inOther = (si - (difference ? 0 : other->offset)) / other->factor;
        if (!std::isfinite(inOther))
            return text;
        // A temperature in °C keeps the kelvins' last decimal place, not their figures.
        if (other->offset != 0) {
            const int decimals = value == 0
                ? figures - 1
                : std::max(0, figures - 1 - roundedExponent(value, figures));
            // No "−0 °C" where the value rounds to nothing.
            const bool zero = std::round(inOther * std::pow(10.0, decimals)) == 0;
            const QString celsius =
                withComma(QLocale::c().toString(zero ? 0.0 : inOther, 'f', decimals));
            return text + QStringLiteral(" = ") + celsius + u' ' + also;
        }
        return text + QStringLiteral(" = ") + withUnit(inOther, also, figures);
    }
    const auto better = betterUnit(value, unit, figures);
    if (!better)
        return text;
    return text + QStringLiteral(" = ") + withUnit(value * better->second, better->first, figures);
}

QString richSymbols(const QString &text)
{
    return replaceSubscripts(
        text,
        [](const QString &sub) {
            return QStringLiteral("<sub>") + sub.toHtmlEscaped() + QStringLiteral("</sub>");
        },
        true);
}

QString plainSymbols(const QString &text)
{
    return replaceSubscripts(
        text,
        [](const QString &sub) {
            QString lowered;
            for (QChar c : sub) {
                const QChar s = subscriptOf(c);
                if (s.isNull())
                    return sub;
                lowered += s;
            }
            return lowered;
        },
        false);
}

} // namespace ResultText
