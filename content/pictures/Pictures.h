#pragma once

// The window's pictures, embedded as Qt resources by linking `wzornik_pictures`.
namespace Pictures {

// 478 x 299, 8 bits a pixel; the window is cut to the pixels whose index is not the key,
// read from the top-left pixel (index 245).
extern const char *const Background;
// The topic icon list: 128 x 32 at 32 bits (four 32 x 32 cells, image 0 used) and its mask
// (1 bit a pixel, set = transparent, white in the file's palette; QImage may renumber a
// 1-bit palette on reading, so test a mask pixel's colour, not its index).
extern const char *const TopicIcons;
extern const char *const TopicIconsMask;
// The button strip: 88 x 88 at 32 bits, twelve 22 x 22 images four to a row, fuchsia
// RGB(255, 0, 255) outside the discs, and its mask.
extern const char *const Buttons;
extern const char *const ButtonsMask;

constexpr int TopicIconSize = 32;
constexpr int TopicIconCount = 1;
constexpr int ButtonSize = 22;
constexpr int ButtonCount = 12;

} // namespace Pictures
