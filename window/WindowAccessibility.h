#pragma once

// What assistive technology sees of the main window: the four picture buttons as push buttons
// named by their hints, pressable through the accessibility interface, and no trace of the
// search's hidden view, which is never shown.
void InstallWindowAccessibility();
