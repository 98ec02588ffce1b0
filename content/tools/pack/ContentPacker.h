#pragma once

// Builds the stores' form resource from the catalogue: each present document packed at clMax,
// Tag 0, its name, FileName the file's name, items in catalogue order, stores in order of first
// mention. The persisted ratio texts carry a decimal comma whatever the machine's locale.

#include "content/tools/pack/Catalogue.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

struct PackResult
{
    QByteArray form;
    QStringList missing; // files the catalogue lists that are not there (yet)
    int packed = 0;
};

PackResult PackCatalogue(const QList<CatalogueEntry> &entries, const QDir &directory);
