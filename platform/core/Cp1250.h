#pragma once

// Code page 1250 (Central European), in which older writers stored strings and the sheets
// are written. Our own table, the only one in the tree: Qt built without ICU (as the Windows
// build is) has no windows-1250 converter. It decodes as ICU's windows-1250 does.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Cp1250 {

QString decode(QByteArrayView bytes);
// The same into `text`, which keeps its storage when it owns enough: for a reader that decodes
// many short runs one after another.
void decodeInto(QByteArrayView bytes, QString &text);

// The byte that stands for the character, or nothing when the code page has none for it.
std::optional<char> encode(QChar character);

} // namespace Cp1250
