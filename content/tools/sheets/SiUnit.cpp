/*
 * Reduces a written SI unit to the exponents of the seven base units. A recursive-descent parser
 * reads products of factors, each a unit or a parenthesised product with an optional power, and
 * adds up their exponents. Prefixes are recognised but their scale is dropped, so km and m give
 * the same result. Inside the parser a fault is thrown, and parse() turns it into an empty result
 * with a message.
 */
#include "SiUnit.h"

#include <QHash>

namespace SiUnit {

namespace {

//                       m  kg  s  A  K mol cd
constexpr Dimension None {0, 0, 0, 0, 0, 0, 0};

// Mass is entered as g, so kg is found through the prefix k. Scale plays no part here: eV has the
// exponents of J, and u those of g.
const QHash<QString, Dimension> &units()
{
    static const QHash<QString, Dimension> u = {
        {"m", {1, 0, 0, 0, 0, 0, 0}},
        {"g", {0, 1, 0, 0, 0, 0, 0}},
        {"s", {0, 0, 1, 0, 0, 0, 0}},
        {"A", {0, 0, 0, 1, 0, 0, 0}},
        {"K", {0, 0, 0, 0, 1, 0, 0}},
        {"mol", {0, 0, 0, 0, 0, 1, 0}},
        {"cd", {0, 0, 0, 0, 0, 0, 1}},
        {"rad", None},
        {"sr", None},
        {"Hz", {0, 0, -1, 0, 0, 0, 0}},
        {"N", {1, 1, -2, 0, 0, 0, 0}},
        {"Pa", {-1, 1, -2, 0, 0, 0, 0}},
        {"J", {2, 1, -2, 0, 0, 0, 0}},
        {"W", {2, 1, -3, 0, 0, 0, 0}},
        {"C", {0, 0, 1, 1, 0, 0, 0}},
        {"V", {2, 1, -3, -1, 0, 0, 0}},
        {"F", {-2, -1, 4, 2, 0, 0, 0}},
        {"Ω", {2, 1, -3, -2, 0, 0, 0}},
        {"S", {-2, -1, 3, 2, 0, 0, 0}},
        {"Wb", {2, 1, -2, -1, 0, 0, 0}},
        {"T", {0, 1, -2, -1, 0, 0, 0}},
        {"H", {2, 1, -2, -2, 0, 0, 0}},
        {"lm", {0, 0, 0, 0, 0, 0, 1}},
        {"lx", {-2, 0, 0, 0, 0, 0, 1}},
        {"Bq", {0, 0, -1, 0, 0, 0, 0}},
        {"Gy", {2, 0, -2, 0, 0, 0, 0}},
        {"Sv", {2, 0, -2, 0, 0, 0, 0}},
        {"kat", {0, 0, -1, 0, 0, 1, 0}},
        {"eV", {2, 1, -2, 0, 0, 0, 0}},
        {"u", {0, 1, 0, 0, 0, 0, 0}},
        {"B", None}, // the bel, written as dB
    };
    return u;
}

// Micro is listed twice because the micro sign and the Greek letter mu are different characters
// that look alike.
const QStringList &prefixes()
{
    static const QStringList p = {"da", "Y", "Z", "E", "P", "T", "G", "M", "k", "h", "d",
                                  "c",  "m", "µ", "μ", "n", "p", "f", "a", "z", "y"};
    return p;
}

class Parser
{
public:
    explicit Parser(const QString &s)
        : m_s(s)
    {
    }

    Dimension run()
    {
        Dimension d = product();
        // product() stops at the first character it cannot use, so anything left over, such as the
        // space in "m s", is an error.
        if (m_i < m_s.size())
            fail(QStringLiteral("\"%1\" after the unit").arg(m_s.mid(m_i)));
        return d;
    }

    QString error;

    // Carries nothing itself; the message is left in `error` before the throw.
    struct Failure
    {
    };

private:
    [[noreturn]] void fail(const QString &what)
    {
        error = what;
        throw Failure();
    }

    // Past the end this is the null character, which matches none of the marks tested for, so
    // callers need no bounds check.
    QChar peek() const { return m_i < m_s.size() ? m_s[m_i] : QChar(); }

    // factor (· factor)* with at most one / at this level: "a/b/c" reads two ways.
    Dimension product()
    {
        Dimension d = factor(1);
        bool divided = false;
        while (peek() == u'·' || peek() == u'/') {
            const bool divide = peek() == u'/';
            ++m_i;
            if (divide && divided)
                fail(QStringLiteral("a second / without parentheses"));
            divided = divided || divide;
            // After a slash the remaining factors of this level are all divided: "J/kg·K" is
            // J·kg⁻¹·K⁻¹. Parentheses start a new level with its own flag, so "N/(m/s)" is
            // accepted.
            const Dimension f = factor(divided ? -1 : 1);
            for (size_t k = 0; k < d.size(); ++k)
                d[k] += f[k];
        }
        return d;
    }

    Dimension factor(int sign)
    {
        Dimension d;
        if (peek() == u'(') {
            ++m_i;
            d = product();
            if (peek() != u')')
                fail(QStringLiteral("an unclosed parenthesis"));
            ++m_i;
        } else {
            d = unit();
        }
        // The power applies to a whole parenthesis as well as to a single unit. In "m/s²" the
        // second factor has power 2 and sign -1, so the exponent of s becomes -2.
        const int p = power() * sign;
        for (int &e : d)
            e *= p;
        return d;
    }

    Dimension unit()
    {
        const qsizetype from = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isLetter() || m_s[m_i] == u'µ'))
            ++m_i;
        const QString word = m_s.mid(from, m_i - from);
        if (peek() == u'°')
            fail(QStringLiteral("°C stands alone, as the unit of a Celsius temperature"));
        if (word.isEmpty())
            fail(QStringLiteral("a unit expected at \"%1\"").arg(m_s.mid(from)));
        // A unit's own name wins over a prefix: "m" is the metre, "cd" the candela.
        if (units().contains(word) && word != QLatin1String("B"))
            return units().value(word);
        // "km" is no unit by itself, so k is split off and m looked up. The unit u takes no
        // prefix, and B is accepted with d alone, which is why a bare B ends in the error below.
        for (const QString &p : prefixes()) {
            const QString rest = word.mid(p.size());
            if (word.startsWith(p) && units().contains(rest) && rest != QLatin1String("u") &&
                (rest != QLatin1String("B") || p == QLatin1String("d")))
                return units().value(rest);
        }
        fail(QStringLiteral("\"%1\" is not an SI unit").arg(word));
    }

    // ², ³, ⁻¹ ... or ^2, ^-1; 1 when none.
    int power()
    {
        // A digit's place in this string is its value, so "⁻²" is rewritten as "-2" and both
        // notations share one conversion.
        static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
        QString written;
        if (peek() == u'^') {
            ++m_i;
            if (peek() == u'-')
                written += m_s[m_i++];
            while (peek().isDigit())
                written += m_s[m_i++];
        } else {
            if (peek() == u'⁻') {
                written += u'-';
                ++m_i;
            }
            while (digits.contains(peek()))
                written += QChar(char16_t(u'0' + digits.indexOf(m_s[m_i++])));
        }
        if (written.isEmpty())
            return 1;
        bool ok = false;
        const int p = written.toInt(&ok);
        // A written power of 0 or 1 is refused along with those beyond 9 either way, and so is a
        // minus with no digit after it; -1 is allowed.
        if (!ok || p == 0 || p == 1 || p < -9 || p > 9)
            fail(QStringLiteral("the power %1").arg(written));
        return p;
    }

    QString m_s;
    qsizetype m_i = 0;
};

} // namespace

std::optional<Dimension> parse(const QString &unit, QString *error)
{
    // Both spellings mean a quantity without a unit, which is a valid result with zero exponents
    // and not a failure.
    if (unit == QLatin1String("1") || unit == QStringLiteral("—"))
        return None;
    // A Celsius temperature is a point on a shifted scale: °C stands alone, never with a
    // prefix, a power or another unit (a difference of temperatures is written in K).
    if (unit == CelsiusDegree)
        return Dimension {0, 0, 0, 0, 1, 0, 0};
    Parser p(unit);
    try {
        return p.run();
    } catch (const Parser::Failure &) {
        // The caller may pass null to ignore the message; on success the string is left untouched.
        if (error)
            *error = p.error;
        return std::nullopt;
    }
}

} // namespace SiUnit
