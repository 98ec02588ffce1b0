#pragma once

// The outline where the display server only takes it for input. Under Wayland a window mask
// sets the input region alone: the compositor shows the whole buffer, so the key area would
// stand in the key colour. There the window gets a transparent background and its picture is
// drawn only inside the outline. Elsewhere the mask cuts the window and nothing is done here.

#include <QRegion>

class QLabel;
class QWidget;

// True where a window mask does not cut what the window shows (the Wayland platform).
bool MaskLimitsInputOnly();

// Call whenever `window` gets the mask `outline` (window coordinates). There `background`, a
// child showing the window's picture, is then drawn only inside the outline, whatever pixmap it
// shows now or later. The first call must come before the window is created, since a window's
// buffer gets its alpha channel only at creation.
void ShowOnlyInsideOutline(QWidget &window, QLabel &background, const QRegion &outline);
