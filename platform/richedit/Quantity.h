#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One quantity a formula uses, as its picture's wzQuantities property tells it: the symbol as
// the linear text writes it, its Polish name, its SI unit and, for a constant, the heading of
// its entry in "Stałe fizyczne" (else empty).
struct Quantity
{
    QString symbol;
    QString name;
    QString unit;
    QString constant;

    friend bool operator==(const Quantity &, const Quantity &) = default;
};

using Quantities = QList<Quantity>;
Q_DECLARE_METATYPE(Quantities)

namespace QuantityList {

// The property's value: one quantity a line (\line, U+2028), its fields parted by tabs:
// symbol, name, unit and an optional constant. A line that is not that, or a field longer
// than maxFieldLength, is left out; at most maxCount quantities are kept.
Quantities parse(const QString &value, int maxCount, int maxFieldLength);

// The heading of the sheet that holds the constants a quantity may name.
inline const QString ConstantsSheet = QStringLiteral("Stałe fizyczne");

// One line of a formula's legend: "F – siła [N]"; a constant adds where it stands,
// "(Stałe fizyczne)" when its entry is headed by its own name, else "(Stałe fizyczne: entry)".
QString legendLine(const Quantity &quantity);
// The legend's lines, one a quantity, in order.
QStringList legendLines(const Quantities &quantities);

} // namespace QuantityList
