#pragma once

// The content catalogue: one line per item, "store<TAB>Name<TAB>file" (UTF-8), in store
// order; blank lines and lines starting with '#' are notes.

#include "platform/core/Exception.h"

#include <QList>
#include <QString>

struct CatalogueEntry
{
    QString store;
    QString name;
    QString file; // beside the catalogue
    int line = 0;
};

WZORNIK_DECLARE_EXCEPTION(ECatalogueError, Exception)

// ECatalogueError for a line that is not three non-empty fields.
QList<CatalogueEntry> ParseCatalogue(const QByteArray &text);

// The catalogue file parsed; ECatalogueError also when it cannot be read.
QList<CatalogueEntry> ReadCatalogue(const QString &path);

// The entries of one store, in store order.
QList<CatalogueEntry> StoreEntries(const QList<CatalogueEntry> &entries, const QString &store);
