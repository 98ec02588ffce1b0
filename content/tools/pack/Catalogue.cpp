/*
 * Turns the catalogue's text into a list of entries and picks out those of one store.
 * ReadCatalogue fetches the file's bytes and hands them to ParseCatalogue; StoreEntries filters a
 * list already parsed. No state is kept between calls, and the first malformed line or a failed
 * read ends the work with ECatalogueError.
 */
#include "content/tools/pack/Catalogue.h"

#include "content/tools/pack/RegularFile.h"

QList<CatalogueEntry> ParseCatalogue(const QByteArray &text)
{
    QList<CatalogueEntry> entries;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // A '#' counts only in the first column. The newline that ends the text leaves one empty
        // last line, dropped here as well.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // Counted from 1 with notes and blanks included, so it matches the line an editor shows.
        const int number = int(i + 1);
        if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty() || fields[2].isEmpty())
            throw ECatalogueError(
                QStringLiteral("catalogue line %1: expected store, name and file separated by tabs")
                    .arg(number));
        entries.append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]),
                        QString::fromUtf8(fields[2]), number});
    }
    return entries;
}

QList<CatalogueEntry> ReadCatalogue(const QString &path)
{
    QByteArray text;
    if (const QString problem = ReadRegularFile(path, text); !problem.isEmpty())
        throw ECatalogueError(
            QStringLiteral("cannot read the catalogue %1: %2").arg(path, problem));
    return ParseCatalogue(text);
}

QList<CatalogueEntry> StoreEntries(const QList<CatalogueEntry> &entries, const QString &store)
{
    QList<CatalogueEntry> own;
    for (const CatalogueEntry &entry : entries) {
        if (entry.store == store)
            own.append(entry);
    }
    return own;
}
