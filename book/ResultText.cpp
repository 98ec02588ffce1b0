#include "ResultText.h"

#include "Units.h"

#include <QLocale>

#include <cmath>
#include <numbers>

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

QString format(const QString &label, double value, const QString &siUnit, int figures)
{
    const bool dimensionless = siUnit.isEmpty() || siUnit == u"1";
    QString text = label + QStringLiteral(" = ") + number(value, figures);
    if (!dimensionless)
        text += u' ' + siUnit;
    // An angle is read in degrees on the protractor and in the tasks: both forms.
    if (siUnit == u"rad")
        return text + QStringLiteral(" = ") + number(value * 180 / std::numbers::pi, figures) +
            QStringLiteral("°");
    if (value == 0 || !Units::takesPrefix(siUnit))
        return text;

    // The prefix: kilograms are grams with one, everything else its own symbol.
    const bool kilograms = siUnit == u"kg";
    const double inBase = kilograms ? value * 1000 : value;
    const QString base = kilograms ? QStringLiteral("g") : siUnit;
    const int exponent = roundedExponent(inBase, std::clamp(figures, 1, 15));
    const int step = int(std::floor(exponent / 3.0)) * 3;
    const auto prefix = Units::prefixFor(step);
    if (!prefix || (step == 0 && !kilograms) || (kilograms && step == 3))
        return text;
    return text + QStringLiteral(" = ") + mantissa(inBase, std::clamp(figures, 1, 15), step) +
        u' ' + *prefix + base;
}

} // namespace ResultText
