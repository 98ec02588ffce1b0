#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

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

} // namespace QuantityList
