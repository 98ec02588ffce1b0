/*
 * Reads a formula's quantities from one property value and writes them out as legend lines.
 * parse() skips a line it cannot use rather than failing, and what it keeps has a symbol, a name
 * and a unit. legendLine() takes quantities from elsewhere too, so it copes with an empty unit.
 */
#include "platform/richedit/Quantity.h"

#include <QStringList>

namespace QuantityList {

Quantities parse(const QString &value, int maxCount, int maxFieldLength)
{
    Quantities out;
    for (const QStringView line : QStringView(value).split(QChar::LineSeparator)) {
        // This counts the quantities kept, not the lines read, so skipped lines do not use up the
        // limit.
        if (out.size() >= maxCount)
            break;
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() != 3 && fields.size() != 4)
            continue;
        bool usable = true;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // The constant, when there is a fourth field, may be blank but not too long. Length is
            // measured before trimming, so spaces count.
            const bool required = i < 3;
            if ((required && fields[i].trimmed().isEmpty()) || fields[i].size() > maxFieldLength)
                usable = false;
        }
        if (!usable)
            continue;
        out.append({fields[0].trimmed().toString(), fields[1].trimmed().toString(),
                    fields[2].trimmed().toString(),
                    fields.size() == 4 ? fields[3].trimmed().toString() : QString()});
    }
    return out;
}

QString legendLine(const Quantity &quantity)
{
    QString line = quantity.symbol + QStringLiteral(" – ") + quantity.name;
    if (!quantity.unit.isEmpty())
        line += QStringLiteral(" [") + quantity.unit + QLatin1Char(']');
    if (!quantity.constant.isEmpty()) {
        // Case is ignored, so "Masa" and "masa" count as the same heading and it is not repeated.
        line += quantity.constant.compare(quantity.name, Qt::CaseInsensitive) == 0
            ? QStringLiteral(" (%1)").arg(ConstantsSheet)
            : QStringLiteral(" (%1: %2)").arg(ConstantsSheet, quantity.constant);
    }
    return line;
}

QStringList legendLines(const Quantities &quantities)
{
    QStringList lines;
    for (const Quantity &quantity : quantities)
        lines.append(legendLine(quantity));
    return lines;
}

} // namespace QuantityList
