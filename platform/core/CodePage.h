#pragma once

// Windows code pages (1250 to 1258, 874, the East Asian double-byte ones, 437, 850, Mac Roman)
// into Unicode, the same on every platform. Code page 1250 takes our own table; on Windows the
// others take the system's own converter, since Qt built there has no ICU and knows none of
// them; elsewhere they take Qt's converters, which are ICU's.

#include <QByteArrayView>
#include <QString>

namespace CodePage {

// A code page that cannot be decoded here is read as 1252, as Windows reads an unknown one.
QString decode(QByteArrayView bytes, int codePage);
// The same into `text`, which keeps its storage when it owns enough (ASCII and code page 1250,
// what the sheets hold): for a reader that decodes many short runs one after another.
void decodeInto(QByteArrayView bytes, int codePage, QString &text);

} // namespace CodePage
