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

} // namespace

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
                      const ConstantValues &constants)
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
    }
    if (!result.fieldErrors.isEmpty())
        return result;

    double value = 0;
    if (rearrangement->numeric) {
        const auto root = solveNumerically(form, unknown, target->condition == u">0");
        if (!root) {
            result.message = QStringLiteral("Brak rozwiązania dla tych danych");
            return result;
        }
        value = *root;
        result.numeric = true;
    } else {
        value = form.eval();
    }
    if (!std::isfinite(value)) {
        result.message = QStringLiteral("Brak rozwiązania dla tych danych");
        return result;
    }
    if (!meets(*target, value)) {
        result.message = QStringLiteral("Brak rozwiązania: ") + conditionText(*target);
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
    result.ok = true;
    result.value = value;
    result.text =
        ResultText::format(label, shown, target->unit, std::max(3, std::min(figures, 15)));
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
