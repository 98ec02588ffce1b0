#pragma once

// Code page 1250 (Central European), in which older writers stored strings. Our own table,
// since Qt's converters do not all carry it.

#include <QByteArrayView>
#include <QString>

namespace Cp1250 {

QString decode(QByteArrayView bytes);

} // namespace Cp1250
