#pragma once

#include <cstdint>

// Every bound of the RTF reader and its picture decoders, which keep a hostile document from
// eating memory or stack. The defaults are the reader's own; a fuzzer lowers them so that small
// inputs reach the limit paths.
struct ReaderLimits
{
    // Groups nested deeper than this get no state of their own: they share the deepest one.
    int maxGroupDepth = 512;
    // Longest control word kept; longer words are cut (no real keyword is that long).
    int maxWordLength = 32;
    // Largest width or height of a bitmap or of a shown picture, in pixels.
    int maxPictureSide = 16384;
    // Largest bitmap, in pixels.
    int64_t maxPicturePixels = 32 * 1024 * 1024;
    // All pixels decoded and scaled for one document together.
    int64_t maxDocumentPixels = 24 * 1024 * 1024;
    // Largest goal size shown, in pixels at 96 dpi; larger pictures become placeholders.
    int maxGoalSide = 4096;
    // Bitmap records drawn from one metafile.
    int maxMetafileBitmaps = 256;
    // Quantities kept of one formula picture's wzQuantities, and the longest field kept.
    int maxFormulaQuantities = 64;
    int maxQuantityFieldLength = 256;
    // Longest wzComputable kept, in characters: the rearrangements' pictures ride in it. A
    // longer one is dropped whole, since a form cut short is no form.
    int maxComputableLength = 1024 * 1024;
};
