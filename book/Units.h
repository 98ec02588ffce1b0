#pragma once

// Units as the calculator reads them: the quantities' SI units ("N·m²/C²", "J/(mol·K)",
// "mol⁻¹") and what a student enters beside a number ("µC", "km/h", "°C", "eV", "AU", "mAh").
// A unit is a product of factors, each a symbol with an optional prefix and an integer power;
// parsing gives its dimension and the factor that takes a value in it to the coherent SI unit.

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace Units {

// Exponents of m, kg, s, A, K, mol, cd.
using Dimension = std::array<int, 7>;

struct Unit
{
    QString symbol; // as written, e.g. "km/h"; empty for a dimensionless number
    Dimension dimension {};
    double factor = 1; // SI value = factor · value (+ offset)
    double offset = 0; // only °C has one, and only standing alone
};

// The unit, or nothing with `error` saying what is wrong. "", "1" and "—" are dimensionless.
std::optional<Unit> parse(const QString &text, QString *error = nullptr);

// The units a value of a quantity whose SI unit is `siUnit` may be entered in: the SI unit
// first, then its usual prefixes and the usual other units of the same dimension. Empty when
// `siUnit` is not a unit. `absoluteTemperature` adds °C to a unit of temperature.
QList<Unit> choicesFor(const QString &siUnit, bool absoluteTemperature = true);

// The unit of choicesFor(siUnit) a field starts with: an angle in degrees, as school tasks
// give it; else the SI unit itself.
QString defaultChoice(const QString &siUnit);

// The prefix symbol for 10^exponent among the usual ones (p … P, and µ), or nothing.
std::optional<QString> prefixFor(int exponent);

// Whether a result in `siUnit` is shown again with a prefix: a single unit to the first
// power that takes prefixes (m, s, N, J, C, V, …; kg as g).
bool takesPrefix(const QString &siUnit);

} // namespace Units
