#pragma once

// content/sheets/catalogue.txt as the pack step reads it: the stores' items in store order.

#include "content/tools/pack/Catalogue.h"

namespace ContentCheck {

using CatalogueItem = ::CatalogueEntry;

namespace Catalogue {

// Throws ECatalogueError (an Exception) for a line that is not three fields.
inline QList<CatalogueItem> parse(const QByteArray &text)
{
    return ParseCatalogue(text);
}

} // namespace Catalogue

} // namespace ContentCheck
