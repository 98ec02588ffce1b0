#pragma once

// Checks the built form resource against the documents: the stores' persisted records value by
// value (read with the generic component-stream reader), every packed stream against zlib
// itself, and the stores as the program reads them (ReadStoresFromForm).

#include "Catalogue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

namespace ContentCheck {

struct FormItemFigures
{
    qint64 fileSize = -1, size = -1;
    QString ratio;
};

struct FormReport
{
    QHash<QString, FormItemFigures> items; // by "store/name"
    QHash<QString, FormItemFigures> stores; // by store name: OriginalSize, Size, Ratio
    QStringList faults;
};

class FormChecker
{
public:
    // `documents` holds each catalogue item's document bytes, by "store/name".
    static FormReport check(const QByteArray &form, const QList<CatalogueItem> &catalogue,
                            const QHash<QString, QByteArray> &documents);

    // The ratio text as persisted: size / fileSize × 100 with two decimals, a decimal comma
    // and "%"; "100%" for a fileSize of 0.
    static QString ratioText(qint64 size, qint64 fileSize);
    // zlib at level 9, 15-bit window, memory level 8, default strategy.
    static QByteArray deflateMax(const QByteArray &data);
};

} // namespace ContentCheck
