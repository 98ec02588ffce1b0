#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes an .ico file of 8-bit images, each with its own 256-colour palette and a 1-bit
// AND mask, the form Windows takes for a 256-colour application icon.
class IcoWriter
{
public:
    struct Entry
    {
        QImage indexed; // Format_Indexed8, square, at most 256 colours
        QImage mask; // white (any non-zero red) where the icon is transparent
    };
    static QByteArray write(const QList<Entry> &entries);
};
