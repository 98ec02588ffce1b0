#pragma once

#include "platform/core/Exception.h"
#include "platform/core/LittleEndianReader.h"

// A picture that cannot be decoded; the reader shows a placeholder in its place. The one
// picture error of the whole tree: every reader of picture data raises it.
WZORNIK_DECLARE_EXCEPTION(PictureError, Exception)

// Picture data that ends early: "<what> cut short", as the placeholder shows it.
struct PictureReadFailure
{
    [[noreturn]] static void raise(const QString &what, qsizetype)
    {
        throw PictureError(what + QStringLiteral(" cut short"));
    }
};

// Metafile and bitmap bytes.
using PictureBytes = LittleEndianReader<PictureReadFailure>;
