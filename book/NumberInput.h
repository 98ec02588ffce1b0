#pragma once

// A number as a student types it: the Polish decimal comma or a point, digits grouped by
// spaces, and a power of ten as "1,6e-19", "1,6·10^-19" or "1,6·10⁻¹⁹". Nothing else: what
// is typed is never an expression.

#include <QString>

#include <optional>

struct EnteredNumber
{
    double value = 0;
    int significantFigures = 0; // of the mantissa as written; trailing zeros count
};

namespace NumberInput {

// The number, or nothing with `error` saying what is wrong ("Wpisz liczbę").
std::optional<EnteredNumber> parse(const QString &text, QString *error = nullptr);

} // namespace NumberInput
