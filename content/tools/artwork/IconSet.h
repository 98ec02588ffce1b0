#pragma once

#include <QImage>

// The icon at the sizes that need a hard mask and 256 colours (the topic icon and the
// Windows application icon): the motif cut by coverage and reduced to one palette, so the
// 32-bit topic icon and the 8-bit icon hold the very same pixels.
class IconSet
{
public:
    struct Hard
    {
        QImage indexed; // Indexed8; index 0 is black, the colour of transparent pixels
        QImage mask; // Indexed8 of {0, 1}; 1 = transparent
        QImage colour; // ARGB32: the indexed colours, transparent pixels black with alpha 0
        int transparent = 0;
    };
    static Hard hard(int size);
    // Antialiased edges for the icon theme's other sizes.
    static QImage soft(int size);
};
