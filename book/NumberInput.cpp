/*
 * Turns typed text into a double and a count of significant figures. The text loses its spaces,
 * then one index runs through mantissa and power of ten, and whatever is left over makes the whole
 * input fail. The mantissa is respelled for the C locale on the way and converted together with
 * the power at the end.
 */
#include "NumberInput.h"

#include <QLocale>

#include <cmath>

namespace NumberInput {
namespace {

// Gives -1 for any other character, which the caller takes as the end of the exponent.
int superscriptDigit(QChar c)
{
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    return int(digits.indexOf(c));
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\u00a0' || c == u'\u2009' || c == u'\u202f';
}

bool isMinus(QChar c)
{
    return c == u'-' || c == u'−';
}

std::optional<EnteredNumber> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::optional<EnteredNumber> parse(const QString &text, QString *error)
{
    const QString notANumber = QStringLiteral("Wpisz liczbę");
    QString s;
    for (QChar c : text.trimmed())
        if (!isSpace(c))
            s.append(c);
    // The length is measured without the spaces. Past this test s[0] exists, which the sign check
    // needs.
    if (s.isEmpty() || s.size() > 64)
        return fail(error, notANumber);

    // The mantissa: sign, digits, one decimal separator.
    qsizetype at = 0;
    QString plain; // the number in the C locale's spelling, for strtod
    if (s[at] == u'+' || isMinus(s[at])) {
        if (isMinus(s[at]))
            plain.append(u'-');
        ++at;
    }
    int digits = 0;
    int significant = 0;
    bool leading = true;
    bool separator = false;
    for (; at < s.size(); ++at) {
        const QChar c = s[at];
        // isDigit also accepts the digits of other scripts; the bound leaves only 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            if (c != u'0')
                leading = false;
            // Zeros before the first other digit do not count, later ones do: "0,0120" has five
            // digits and three significant figures.
            if (!leading)
                ++significant;
            plain.append(c);
        } else if ((c == u',' || c == u'.') && !separator) {
            separator = true;
            plain.append(u'.');
        } else {
            // A second separator ends the mantissa and is then refused as no power of ten, so
            // "1.000,5" is not a number.
            break;
        }
    }
    if (digits == 0)
        return fail(error, notANumber);

    // The power of ten: e-19, E-19, ·10^-19, ×10⁻¹⁹, *10^-19.
    int power = 0;
    if (at < s.size()) {
        const QChar c = s[at];
        bool superscript = false;
        if (c == u'e' || c == u'E') {
            ++at;
        } else if (c == u'·' || c == u'×' || c == u'*' || c == u'⋅') {
            if (s.mid(at + 1, 2) != u"10")
                return fail(error, notANumber);
            // Skips the multiplication sign and the "10". Without "^" the exponent must be in
            // superscripts, so "2·1019" is refused.
            at += 3;
            if (at < s.size() && s[at] == u'^')
                ++at;
            else
                superscript = true;
        } else {
            return fail(error, notANumber);
        }
        int sign = 1;
        if (at < s.size() && (superscript ? s[at] == u'⁻' : isMinus(s[at]) || s[at] == u'+')) {
            sign = s[at] == u'+' ? 1 : -1;
            ++at;
        }
        int exponentDigits = 0;
        // Four digits keep the power within 9999, far from overflowing; a fifth is left over and
        // fails the check below.
        for (; at < s.size() && exponentDigits < 4; ++at, ++exponentDigits) {
            const int d = superscript
                ? superscriptDigit(s[at])
                : (s[at].isDigit() && s[at].unicode() < 128 ? s[at].digitValue() : -1);
            if (d < 0)
                break;
            power = power * 10 + d;
        }
        if (exponentDigits == 0 || at != s.size())
            return fail(error, notANumber);
        power *= sign;
    }

    bool ok = false;
    const double value = QLocale::c().toDouble(plain + u'e' + QString::number(power), &ok);
    if (!ok || !std::isfinite(value))
        return fail(error, QStringLiteral("Liczba jest zbyt duża"));
    // A typed zero passes, while 1e-305 is refused.
    if (value != 0 && std::fabs(value) < 1e-300)
        return fail(error, QStringLiteral("Liczba jest zbyt mała"));
    EnteredNumber number;
    number.value = value;
    // A mantissa of zeros alone, such as "0,00", counts as one figure.
    number.significantFigures = significant == 0 ? 1 : significant;
    return number;
}

} // namespace NumberInput
