// Arbitrary bytes as the catalogue: reading either ends in an ECatalogueError or gives entries
// of three non-empty fields without tabs, on lines in ascending order.
#include "content/tools/pack/Catalogue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<CatalogueEntry> entries;
    try {
        entries = ParseCatalogue(text);
    } catch (const ECatalogueError &) {
        return 0;
    }
    int line = 0;
    for (const CatalogueEntry &e : entries) {
        for (const QString *field : {&e.store, &e.name, &e.file}) {
            if (field->isEmpty() || field->contains(QLatin1Char('\t')))
                std::abort();
        }
        if (e.line <= line)
            std::abort();
        line = e.line;
    }
    return 0;
}
