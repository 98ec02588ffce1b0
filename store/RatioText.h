#pragma once

// The ratio text of an item or a store: packed length over document length, in percent with
// two decimals in the default locale's notation (QLocale::setDefault chooses it), or "100%"
// when the document length is 0.

#include <QLocale>
#include <QString>

QString RatioText(qint64 size, qint64 originalSize, const QLocale &locale = QLocale());
