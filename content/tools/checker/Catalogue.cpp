/*
 * Turns the catalogue text into items in file order, one for each line of three tab-separated
 * fields.
 */
#include "Catalogue.h"

#include "platform/core/Exception.h"

namespace ContentCheck {

namespace Catalogue {

QList<CatalogueItem> parse(const QByteArray &text)
{
    QList<CatalogueItem> items;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Cut before the split, or the carriage return would end up in the file name.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // The line number in the message counts blank and comment lines too.
        if (fields.size() != 3)
            throw Exception(
                QStringLiteral("catalogue line %1 is not store, name and file").arg(i + 1));
        items.append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]),
                      QString::fromUtf8(fields[2])});
    }
    return items;
}

} // namespace Catalogue

} // namespace ContentCheck
