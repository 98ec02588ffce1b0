#pragma once

// Raised when a component stream (or any stream a reader copies from) ends early or holds
// something other than what its reader expected.

#include "platform/core/Exception.h"
#include "platform/core/LittleEndianReader.h"

WZORNIK_DECLARE_EXCEPTION(EReadError, Exception)

// A stream that ends early, or holds something else, names what was expected and where.
struct StreamReadFailure
{
    [[noreturn]] static void raise(const QString &what, qsizetype at)
    {
        throw EReadError(
            QStringLiteral("Stream read error: %1 expected at byte %2").arg(what).arg(at));
    }
};

// The component stream's bytes.
using StreamBytes = LittleEndianReader<StreamReadFailure>;
