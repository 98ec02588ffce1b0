#pragma once

// SI units as the formulas' quantities write them: a product of units, each with an optional
// prefix and an integer power ("N·m²/C²", "J/(mol·K)", "mol⁻¹", "m^-1"), "1" (or "—") for a
// dimensionless quantity. The units are the seven base units, the derived units with special
// names (rad and sr among them) and the few accepted beside them (eV, u, dB). "°C" is the unit
// of a Celsius temperature only: it stands alone, with the dimension of a temperature.

#include <QString>

#include <array>
#include <optional>

namespace SiUnit {

inline const QString CelsiusDegree = QStringLiteral("°C");

// Exponents of m, kg, s, A, K, mol, cd.
using Dimension = std::array<int, 7>;

// The unit's dimension, or nothing with `error` saying what is wrong.
std::optional<Dimension> parse(const QString &unit, QString *error = nullptr);

} // namespace SiUnit
