#pragma once

// What assistive technology sees of the main window: its controls in reading order (title,
// buttons, list, sheet, panel), the four picture buttons as push buttons named by their
// commands, pressable through the accessibility interface, with their keys as key bindings; the
// search's counter named; and no trace of the background picture, the title's shadow or the
// search's hidden view.
void InstallWindowAccessibility();
