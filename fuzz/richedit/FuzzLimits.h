#pragma once

#include "platform/richedit/ReaderLimits.h"

// The reader's limits lowered far below its own, so that the fuzzer's small inputs reach each
// limit path (the shared deepest state, the cut picture, the spent pixel budget) instead of
// needing megabytes to get there. Control words keep their length: a cut keyword would hide
// the rest of the reader.
inline ReaderLimits fuzzLimits()
{
    ReaderLimits limits;
    limits.maxGroupDepth = 12;
    limits.maxPictureSide = 96;
    limits.maxPicturePixels = 64 * 64;
    limits.maxDocumentPixels = 3 * 64 * 64;
    limits.maxGoalSide = 64;
    limits.maxMetafileBitmaps = 4;
    limits.maxComputableLength = 512;
    return limits;
}
