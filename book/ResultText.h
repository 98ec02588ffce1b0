#pragma once

// A result as the calculator shows it and a copy gives it: the value in its quantity's unit
// (the coherent SI unit, or the sheet's own such as eV) and again in a unit that reads better,
// rounded to the significant figures asked for and with the Polish decimal comma:
// "r = 0,134 m = 13,4 cm", "F = 2,50·10⁻³ N = 2,50 mN", "n = 1,50", "β = 0,340 rad = 19,5°",
// "t = 5,42·10¹¹ s = 1,72·10⁴ lat".

#include <QString>

namespace ResultText {

// The number alone, rounded to `figures` significant figures: plain from 0,01 to below
// 1000 in magnitude, else with a power of ten ("1,60·10⁻¹⁹").
QString number(double value, int figures);

// "label = value unit" and, after it, the value in `also` (a unit of the same dimension, as
// Units::parse reads it) or, when `also` is empty, in the unit chosen for it: a usual prefix
// that keeps the number between 1 and 1000 (cm from 1 to 100 cm, km rather than Mm, t rather
// than Mg, no prefix on s beyond ms, µs and ns), a long time in min, h, d or years, an angle
// in degrees. A difference of temperatures (`difference`) in °C is the same number as in K.
QString format(const QString &label, double value, const QString &unit, int figures,
               const QString &also = {}, bool difference = false);

// Symbols with a written subscript ("M_Z", "v_kw") as the sheet typesets them: as rich text
// "M<sub>Z</sub>" (the rest escaped), and as plain text with Unicode subscripts where every
// letter of the subscript has one ("E_k" → "Eₖ"), else the subscript run on ("M_Z" → "MZ").
QString richSymbols(const QString &text);
QString plainSymbols(const QString &text);

} // namespace ResultText
