#include "Calculator.h"

#include "NumberInput.h"
#include "ResultText.h"
#include "Units.h"

#include <cmath>
#include <map>
#include <muParser.h>

namespace Calculator {
namespace {

QString conditionText(const ComputableQuantity &q)
{
    if (q.condition == u">0")
        return QStringLiteral("%1 musi być > 0").arg(q.symbol);
    if (q.condition == u">=0")
        return QStringLiteral("%1 musi być ≥ 0").arg(q.symbol);
    if (q.condition == u"!=0")
        return QStringLiteral("%1 nie może być równe 0").arg(q.symbol);
    return {};
}

bool meets(const ComputableQuantity &q, double value)
{
    if (q.condition == u">0")
        return value > 0;
    if (q.condition == u">=0")
        return value >= 0;
    if (q.condition == u"!=0")
        return value != 0;
    return true;
}

// Why a result that breaks its quantity's condition is no physical answer.
QString brokenConditionText(const ComputableQuantity &q, double value)
{
    const QString was = value < 0 ? QStringLiteral("< 0") : QStringLiteral("= 0");
    QString must;
    if (q.condition == u">0")
        must = QStringLiteral("musi być > 0");
    else if (q.condition == u">=0")
        must = QStringLiteral("musi być ≥ 0");
    else
        must = QStringLiteral("nie może być równe 0");
    return QStringLiteral("Brak rozwiązania fizycznego: %1 wyszłoby %2 (%3)")
        .arg(q.symbol, was, must);
}

// One compiled form over the formula's variables, which it reads by reference.
class Form
{
public:
    // A name muparser does not take, or a form it cannot read, leaves the form unusable: every
    // evaluation is then NaN, which the caller reports as no result.
    Form(const ComputableFormula &formula, const QString &expression)
    {
        try {
            for (const ComputableQuantity &q : formula.quantities)
                m_parser.DefineVar(q.name.toStdString(), &m_values[q.name.toStdString()]);
            m_parser.SetExpr(expression.toStdString());
            m_usable = true;
        } catch (const mu::Parser::exception_type &) {
            m_usable = false;
        }
    }

    double &operator[](const QString &name) { return m_values[name.toStdString()]; }
    void setValues(const std::map<std::string, double> &values)
    {
        for (const auto &[name, value] : values)
            m_values[name] = value;
    }
    const std::map<std::string, double> &values() const { return m_values; }

    // The value, or NaN where muparser refuses (a division by zero, a bad form).
    double eval()
    {
        if (!m_usable)
            return std::nan("");
        try {
            return m_parser.Eval();
        } catch (const mu::Parser::exception_type &) {
            return std::nan("");
        }
    }

private:
    std::map<std::string, double> m_values; // node-based: the parser keeps their addresses
    bool m_usable = false;
    mu::Parser m_parser;
};

// A root of `residual` in its unknown: the first change of sign on a logarithmic grid over
// the magnitudes a physical quantity may have (positive first), narrowed by bisection.
std::optional<double> solveNumerically(Form &residual, const QString &unknown, bool positiveOnly)
{
    const auto at = [&](double x) {
        residual[unknown] = x;
        return residual.eval();
    };
    for (int side : {1, -1}) {
        if (side < 0 && positiveOnly)
            break;
        double previousX = side * 1e-30;
        double previous = at(previousX);
        for (int i = 1; i <= 1200; ++i) {
            const double x = side * std::pow(10.0, -30 + i * 0.05);
            const double value = at(x);
            if (std::isfinite(previous) && std::isfinite(value)) {
                if (value == 0)
                    return x;
                if ((previous < 0) != (value < 0)) {
                    double low = previousX, high = x, fLow = previous;
                    for (int step = 0; step < 200; ++step) {
                        const double middle = (low + high) / 2;
                        const double fMiddle = at(middle);
                        if (!std::isfinite(fMiddle))
                            return std::nullopt;
                        if ((fMiddle < 0) == (fLow < 0)) {
                            low = middle;
                            fLow = fMiddle;
                        } else {
                            high = middle;
                        }
                    }
                    const double root = (low + high) / 2;
                    // A change of sign across a pole is no root.
                    const double scale = std::max(std::fabs(previous), std::fabs(value));
                    if (std::fabs(at(root)) <= 1e-6 * scale)
                        return root;
                }
            }
            previousX = x;
            previous = value;
        }
    }
    return std::nullopt;
}

// The argument of each call of `function` in `expression`, in order.
QStringList argumentsOf(const QString &expression, const QString &function)
{
    QStringList arguments;
    const QString call = function + u'(';
    for (qsizetype at = expression.indexOf(call); at >= 0; at = expression.indexOf(call, at + 1)) {
        if (at > 0 && (expression[at - 1].isLetterOrNumber() || expression[at - 1] == u'_'))
            continue;
        const qsizetype start = at + call.size();
        int depth = 1;
        qsizetype end = start;
        for (; end < expression.size() && depth > 0; ++end) {
            if (expression[end] == u'(')
                ++depth;
            else if (expression[end] == u')')
                --depth;
        }
        if (depth == 0)
            arguments.append(expression.mid(start, end - 1 - start));
    }
    return arguments;
}

// Why a closed form gives no number for these values: the first function it calls outside
// its domain (an arcsine of more than 1, the root of a negative number, a logarithm of a
// number not above 0), or its value infinite (a division by zero).
QString whyNoValue(const ComputableFormula &formula, const Rearrangement &rearrangement,
                   const ComputableQuantity &target, const Form &solved, double value)
{
    if (std::isinf(value))
        return QStringLiteral("Brak rozwiązania: %1 wyszłoby nieskończenie duże (dzielenie "
                              "przez zero)")
            .arg(target.symbol);
    const auto at = [&](const QString &argument) {
        Form form(formula, argument);
        form.setValues(solved.values());
        return form.eval();
    };
    const QString expression = rearrangement.expression.trimmed();
    for (const char *function : {"asin", "acos"}) {
        const QString name = QString::fromLatin1(function);
        for (const QString &argument : argumentsOf(expression, name)) {
            const double x = at(argument);
            if (!(std::fabs(x) > 1))
                continue;
            const QString trig = name == u"asin" ? QStringLiteral("sin") : QStringLiteral("cos");
            const QString side = x > 0 ? QStringLiteral("> 1") : QStringLiteral("< −1");
            // The arcsine of the whole form is the unknown's own sine.
            if (expression == name + u'(' + argument + u')')
                return QStringLiteral("Brak rozwiązania: %1 %2 wyszłoby %3")
                    .arg(trig, target.symbol, side);
            return QStringLiteral("Brak rozwiązania: %1 wyszedłby %2")
                .arg(name == u"asin" ? QStringLiteral("sinus") : QStringLiteral("cosinus"), side);
        }
    }
    for (const QString &argument : argumentsOf(expression, QStringLiteral("sqrt")))
        if (at(argument) < 0)
            return QStringLiteral(
                "Brak rozwiązania fizycznego: pod pierwiastkiem wyszłaby liczba ujemna");
    for (const char *function : {"ln", "log", "log10", "log2"})
        for (const QString &argument : argumentsOf(expression, QString::fromLatin1(function)))
            if (at(argument) <= 0)
                return QStringLiteral("Brak rozwiązania: logarytm liczby, która wyszłaby ≤ 0");
    return QStringLiteral("Brak rozwiązania dla tych danych");
}

// Where `symbol` first stands in `text` as a symbol of its own, not inside a longer one; -1
// where it does not.
qsizetype symbolAt(const QString &text, const QString &symbol)
{
    for (qsizetype at = text.indexOf(symbol); at >= 0; at = text.indexOf(symbol, at + 1)) {
        const qsizetype end = at + symbol.size();
        // A following subscript, underscore or combining mark makes another symbol ("v" in "v₀").
        if (end < text.size() &&
            (text[end] == u'_' || text[end].category() == QChar::Mark_NonSpacing ||
             QStringLiteral("₀₁₂₃₄₅₆₇₈₉ₐₑₕᵢⱼₖₗₘₙₒₚᵣₛₜᵤᵥₓ½,").contains(text[end])))
            continue;
        return at;
    }
    return -1;
}

} // namespace

QString defaultUnknown(const ComputableFormula &formula)
{
    const auto solvable = [&](const ComputableQuantity &q) {
        return q.constant.isEmpty() && formula.solvedFor(q.name);
    };
    // A side that is one quantity alone ("Eₖ = mv²/2", "… = n₂₁") is what the formula gives.
    QString text = formula.linearText;
    if (const qsizetype note = text.indexOf(QStringLiteral(" (")); note > 0)
        text.truncate(note);
    const QStringList sides = text.split(u'=');
    for (const QString &side : sides)
        for (const ComputableQuantity &q : formula.quantities)
            if (side.trimmed() == q.symbol && solvable(q))
                return q.name;
    // Else the first quantity of the left-hand side that is no constant ("f" of "hf = …").
    const ComputableQuantity *first = nullptr;
    qsizetype firstAt = -1;
    for (const ComputableQuantity &q : formula.quantities) {
        const qsizetype at = symbolAt(sides.value(0), q.symbol);
        if (at >= 0 && solvable(q) && (firstAt < 0 || at < firstAt)) {
            first = &q;
            firstAt = at;
        }
    }
    if (first)
        return first->name;
    for (const ComputableQuantity &q : formula.quantities)
        if (solvable(q))
            return q.name;
    return formula.rearrangements.isEmpty() ? QString() : formula.rearrangements.first().name;
}

std::optional<double> constantValue(const ComputableQuantity &quantity,
                                    const ConstantValues &constants)
{
    if (quantity.constant.isEmpty() || !constants.contains(quantity.constant))
        return std::nullopt;
    const double x = constants.value(quantity.constant);
    if (quantity.fromConstant.isEmpty())
        return x;
    mu::Parser parser;
    double value = x;
    try {
        parser.DefineVar("x", &value);
        parser.SetExpr(quantity.fromConstant.toStdString());
        const double result = parser.Eval();
        return std::isfinite(result) ? std::optional(result) : std::nullopt;
    } catch (const mu::Parser::exception_type &) {
        return std::nullopt;
    }
}

Calculation calculate(const ComputableFormula &formula, const QString &unknown,
                      const QHash<QString, CalculatorInput> &inputs,
                      const ConstantValues &constants, const QString &resultUnit)
{
    Calculation result;
    const ComputableQuantity *target = formula.quantity(unknown);
    const Rearrangement *rearrangement = formula.solvedFor(unknown);
    if (!target || !rearrangement) {
        result.message = QStringLiteral("Tego wzoru nie da się rozwiązać względem tej wielkości");
        return result;
    }
    Form form(formula, rearrangement->expression);
    int figures = 1000;
    bool energyInElectronvolts = false;
    for (const ComputableQuantity &q : formula.quantities) {
        if (q.name == unknown)
            continue;
        const CalculatorInput input = inputs.value(q.name);
        if (input.text.trimmed().isEmpty()) {
            if (const auto value = constantValue(q, constants)) {
                form[q.name] = *value;
                continue;
            }
        }
        QString error;
        const auto number = NumberInput::parse(input.text, &error);
        if (!number) {
            result.fieldErrors.insert(q.name, error);
            continue;
        }
        const auto unit = Units::parse(input.unit.isEmpty() ? q.unit : input.unit, &error);
        const auto si = Units::parse(q.unit);
        if (!unit || !si || unit->dimension != si->dimension) {
            result.fieldErrors.insert(
                q.name,
                unit ? QStringLiteral("Ta jednostka nie pasuje do %1").arg(q.symbol) : error);
            continue;
        }
        // °C is a temperature, not a difference of temperatures.
        const double offset = q.symbol.startsWith(u'Δ') ? 0 : unit->offset;
        const double value = number->value * unit->factor + offset;
        if (!std::isfinite(value)) {
            result.fieldErrors.insert(q.name, QStringLiteral("Liczba jest zbyt duża"));
            continue;
        }
        if (!meets(q, value)) {
            result.fieldErrors.insert(q.name, conditionText(q));
            continue;
        }
        form[q.name] = value;
        figures = std::min(figures, number->significantFigures);
        if (unit->symbol.endsWith(QStringLiteral("eV")) && unit->dimension == si->dimension &&
            si->symbol == u"J")
            energyInElectronvolts = true;
    }
    if (!result.fieldErrors.isEmpty())
        return result;

    double value = 0;
    if (rearrangement->numeric) {
        const auto root = solveNumerically(form, unknown, target->condition == u">0");
        if (!root) {
            result.message =
                QStringLiteral("Brak rozwiązania: żadne %1 nie spełnia wzoru przy tych danych")
                    .arg(target->symbol);
            return result;
        }
        value = *root;
        result.numeric = true;
    } else {
        value = form.eval();
    }
    if (!std::isfinite(value)) {
        result.message = whyNoValue(formula, *rearrangement, *target, form, value);
        return result;
    }
    if (!meets(*target, value)) {
        result.message = brokenConditionText(*target, value);
        return result;
    }
    if (std::fabs(value) < 1e-15 * std::pow(10.0, -285))
        value = 0;
    // The rearranged formula's left side, "|q₁|" where the formula knows only the magnitude.
    const QString label =
        !rearrangement->numeric && rearrangement->display.contains(QStringLiteral(" = "))
        ? rearrangement->display.section(QStringLiteral(" = "), 0, 0)
        : target->symbol;
    // The value is in SI; a quantity the sheet gives in another unit (Eₙ in eV, a mass in u)
    // is shown in that unit.
    const auto shownUnit = Units::parse(target->unit);
    const double shown = shownUnit && shownUnit->offset == 0 && shownUnit->factor > 0
        ? value / shownUnit->factor
        : value;
    // Beside it, the unit asked for; else an energy typed in eV comes back in eV too.
    QString also = resultUnit == target->unit ? QString() : resultUnit;
    const int shownFigures = std::max(3, std::min(figures, 15));
    if (also.isEmpty() && energyInElectronvolts && target->unit == u"J" && value != 0) {
        const double eV = std::fabs(value) / 1.602176634e-19;
        also = eV >= 1e9 ? QStringLiteral("GeV")
            : eV >= 1e6  ? QStringLiteral("MeV")
            : eV >= 1e3  ? QStringLiteral("keV")
                         : QStringLiteral("eV");
    }
    result.ok = true;
    result.value = value;
    result.text = ResultText::format(ResultText::plainSymbols(label), shown, target->unit,
                                     shownFigures, also, target->symbol.startsWith(u'Δ'));
    return result;
}

ConstantValues readConstants(const QList<SheetFormula> &formulas)
{
    ConstantValues values;
    for (const SheetFormula &formula : formulas) {
        if (values.contains(formula.heading))
            continue;
        // "name = value unit": the value and unit after the last "=" or "≈".
        QString text = formula.linearText;
        const qsizetype equals = std::max(text.lastIndexOf(u'='), text.lastIndexOf(u'≈'));
        if (equals < 0)
            continue;
        text = text.mid(equals + 1).trimmed();
        text.remove(u'…');
        const qsizetype space = text.lastIndexOf(u' ');
        if (space < 0)
            continue;
        const auto unit = Units::parse(text.mid(space + 1));
        const auto number = NumberInput::parse(text.left(space));
        if (unit && number && unit->offset == 0)
            values.insert(formula.heading, number->value * unit->factor);
    }
    return values;
}

} // namespace Calculator
