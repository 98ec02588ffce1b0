#pragma once

// An OLE 1 embedded object as RTF's \objdata carries it: version 0x0501, format 2 (embedded),
// the class name, empty topic and item names, the native data, and no presentation.

#include <QByteArray>

namespace AboutWriter {

class OleObject
{
public:
    static QByteArray embedded(const QByteArray &className, const QByteArray &nativeData);
};

} // namespace AboutWriter
