#pragma once

// The about sheet's title pictures: a small glass tube with ribbed metal ends bearing a capital
// letter, the motif of the topic icon. Drawn from numbers alone (no fonts), so every run gives
// the same pixels.

#include <QImage>

namespace AboutWriter {

class TubePicture
{
public:
    enum class Tint { Green, Orange };

    static constexpr int Width = 48;
    static constexpr int Height = 22;

    // `letter` is 'W' or 'F'.
    static QImage draw(char letter, Tint tint);
};

} // namespace AboutWriter
