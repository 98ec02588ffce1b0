// Arbitrary bytes as the calculator's outside text: a file of computable forms, each form then
// computed for each of its quantities; the same text as a sheet's property value (one form,
// its pictures in base64), as a typed number and as a unit. No
// input may crash, hang or give a result that is not finite.
#include "book/Calculator.h"
#include "book/NumberInput.h"
#include "book/Units.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    NumberInput::parse(text);
    Units::parse(text);
    Units::choicesFor(text);
    if (size > 20000)
        return 0;
    QList<ComputableFormula> forms = Computable::parse(text);
    if (std::optional<ComputableFormula> form = Computable::fromProperty(text))
        forms.append(std::move(*form));
    int computed = 0;
    for (const ComputableFormula &formula : forms) {
        QHash<QString, CalculatorInput> inputs;
        for (const ComputableQuantity &q : formula.quantities)
            inputs.insert(q.name, {QStringLiteral("1,5"), {}});
        for (const Rearrangement &r : formula.rearrangements) {
            if (++computed > 50)
                return 0;
            const Calculation result = Calculator::calculate(formula, r.name, inputs, {});
            if (result.ok && !std::isfinite(result.value))
                std::abort();
        }
    }
    return 0;
}
