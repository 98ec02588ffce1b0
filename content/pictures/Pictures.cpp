/*
 * Defines the pictures' resource paths; the header's extern declarations give these const pointers
 * linkage across source files.
 */
#include "Pictures.h"

namespace Pictures {

const char *const Background = ":/pictures/Tlo.bmp";
const char *const TopicIcons = ":/pictures/Ikony.bmp";
const char *const TopicIconsMask = ":/pictures/Ikony-mask.bmp";
const char *const Buttons = ":/pictures/Przyciski.bmp";
const char *const ButtonsMask = ":/pictures/Przyciski-mask.bmp";

} // namespace Pictures
