#pragma once

// content/sheets/catalogue.txt: the stores' items in store order, one a line:
// store, item name and document file, separated by tabs (UTF-8; '#' starts a comment line).

#include <QList>
#include <QString>

namespace ContentCheck {

struct CatalogueItem
{
    QString store, name, file;
};

namespace Catalogue {

// Throws Exception for a line that is not three fields.
QList<CatalogueItem> parse(const QByteArray &text);

} // namespace Catalogue

} // namespace ContentCheck
