#pragma once

// The binary structures the checker looks into (metafiles, bitmaps, the embedded object) are
// read with the system's one little-endian reader; a short read raises the checker's error.

#include "platform/core/Exception.h"
#include "platform/core/LittleEndianReader.h"

namespace ContentCheck {

WZORNIK_DECLARE_EXCEPTION(BinaryFormatError, Exception)

struct CheckReadFailure
{
    [[noreturn]] static void raise(const QString &what, qsizetype at)
    {
        throw BinaryFormatError(QStringLiteral("%1 cut short at offset %2").arg(what).arg(at));
    }
};

using CheckBytes = LittleEndianReader<CheckReadFailure>;

} // namespace ContentCheck
