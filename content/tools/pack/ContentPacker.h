#pragma once

// Builds the stores' form resource from the catalogue: each document packed at clMax, Tag 0,
// its name, FileName the file's name, items in catalogue order, stores in order of first
// mention. The persisted ratio texts carry a decimal comma whatever the machine's locale.

#include "content/tools/pack/Catalogue.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

struct PackResult
{
    QByteArray form;
    QStringList documents; // the paths of the documents read, in catalogue order
};

// A document the catalogue lists but that cannot be read is an error: Exception naming every
// such file, and no form.
PackResult PackCatalogue(const QList<CatalogueEntry> &entries, const QDir &directory);
