#pragma once

#include <cstdint>

// Bounds that keep a hostile document from eating memory.
namespace PictureLimits {

// Largest width or height of a bitmap or of a shown picture, in pixels.
constexpr int MaxSide = 16384;
// Largest bitmap, in pixels.
constexpr int64_t MaxPicturePixels = 32 * 1024 * 1024;
// All pixels decoded and scaled for one document together.
constexpr int64_t MaxDocumentPixels = 24 * 1024 * 1024;
// Largest goal size shown, in pixels at 96 dpi; larger pictures become placeholders.
constexpr int MaxGoalSide = 4096;
// Bitmap records drawn from one metafile.
constexpr int MaxMetafileBitmaps = 256;

} // namespace PictureLimits
