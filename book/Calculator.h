#pragma once

// The calculator core: a computable formula solved for one of its quantities from the values
// of the others, each a number typed with its unit. The forms come from the authoring tool
// and are evaluated by muparser; what the user typed is only ever read as a number.

#include "Computable.h"

#include <QHash>
#include <QString>

struct CalculatorInput
{
    QString text; // the number as typed; empty for a constant means the sheet's value
    QString unit; // one of Units::choicesFor(the quantity's unit); empty for the SI unit
};

struct Calculation
{
    bool ok = false;
    double value = 0; // in the SI unit
    QString text; // "r = 0,134 m = 134 mm", ready to copy
    QString message; // when not ok and no field is at fault: why there is no result
    QHash<QString, QString> fieldErrors; // quantity name → "Wpisz liczbę", "r musi być > 0"
    bool numeric = false; // found by a numeric solve, not by a rearrangement
};

// The values of the entries of "Stałe fizyczne" in SI units, by heading.
using ConstantValues = QHash<QString, double>;

namespace Calculator {

// The value a constant is filled in with, or nothing when the quantity is no constant or the
// sheet lacks its entry.
std::optional<double> constantValue(const ComputableQuantity &quantity,
                                    const ConstantValues &constants);

// The result is shown in its quantity's unit and again in `resultUnit` (one of
// Units::choicesFor(that unit)), or, when that is empty or the quantity's unit itself, in the
// unit that reads best (an energy typed in eV, in eV). Where there is no physical answer,
// `message` says why ("Brak rozwiązania: sin β wyszłoby > 1").
Calculation calculate(const ComputableFormula &formula, const QString &unknown,
                      const QHash<QString, CalculatorInput> &inputs,
                      const ConstantValues &constants, const QString &resultUnit = {});

// The quantity a calculator first solves for: a side of the formula that is that quantity
// alone, else the first quantity of its left-hand side, never a constant.
QString defaultUnknown(const ComputableFormula &formula);

// The constants' values from the formulas of "Stałe fizyczne" by their linear text
// ("c = 299 792 458 m/s", "R_Z = 6 371,0 km"): the first one under each heading.
struct SheetFormula
{
    QString heading;
    QString linearText;
};
ConstantValues readConstants(const QList<SheetFormula> &formulas);

} // namespace Calculator
