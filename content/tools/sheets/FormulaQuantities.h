#pragma once

// The quantities of the sheets' formulas: checked against the TeX they explain, and written
// as the dense picture's property wzQuantities.

#include "SheetSource.h"

#include <QByteArray>
#include <QList>

namespace FormulaQuantities {

// The sheet whose headings name the constants.
inline const QString ConstantsSheet = QStringLiteral("Stałe fizyczne");

// Throws SourceError, naming the sheet, the heading and the symbol, unless every symbol of
// every formula's TeX has exactly one quantity and every quantity's symbol stands in its
// formula; every unit is an SI expression; a symbol keeps one dimension over its sheet; and
// every constant names a heading of "Stałe fizyczne".
void check(const QList<SheetSource> &sheets);

// The symbol as the linear text writes it: "q₁" for q_1.
QString linearSymbol(const QuantitySource &quantity);

// The value of wzQuantities, RTF-escaped: one quantity a line (\line), its symbol as the
// linear text writes it, name, unit and constant (empty for the others) parted by \tab.
// Empty for a formula without quantities.
QByteArray rtfValue(const QuantitySources &quantities);

} // namespace FormulaQuantities
