#pragma once

#include <QImage>
#include <QList>

// Pictures for people, not for the program: the window as it stands on a desktop, the strip
// and the icons enlarged with every pixel kept square.
class Renderings
{
public:
    static QImage enlarge(const QImage &image, int factor);
    // The background cut to its shape over a plain desktop colour.
    static QImage onDesktop(const QImage &indexed, int key);
    // The top bar with the normal buttons set in their sockets.
    static QImage buttonsInSockets(const QImage &indexed, int key, const QImage &strip);
    // Every icon size side by side, on a light and on a dark ground.
    static QImage iconSheet(const QList<QImage> &icons);
};
