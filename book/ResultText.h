#pragma once

// A result as the calculator shows it and a copy gives it: the value in the coherent SI unit
// and, where a usual prefix keeps the mantissa between 1 and 1000, again with that prefix,
// rounded to the significant figures asked for and with the Polish decimal comma:
// "r = 0,134 m = 134 mm", "F = 2,50·10⁻³ N = 2,50 mN", "n = 1,50"; an angle in degrees too:
// "β = 0,340 rad = 19,5°".

#include <QString>

namespace ResultText {

// The number alone, rounded to `figures` significant figures: plain from 0,01 to below
// 1000 in magnitude, else with a power of ten ("1,60·10⁻¹⁹").
QString number(double value, int figures);

QString format(const QString &label, double value, const QString &siUnit, int figures);

} // namespace ResultText
