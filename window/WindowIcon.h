#pragma once

// The program's icon, in the seven sizes of wzornik.png. Decoding them costs a few
// milliseconds, so the window takes it once it has first been shown and painted, not on the way
// to its first paint.

#include <QPixmap>

class QWidget;

// Gives `window`, and the application for its dialogs, the program's icon once the window has
// first been exposed (at once if it already has been); `fallback` stands in when the icon's
// files are missing.
void SetIconOnceShown(QWidget &window, const QPixmap &fallback);
