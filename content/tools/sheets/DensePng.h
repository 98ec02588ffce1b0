#pragma once

// The dense picture of a formula as PNG: a palette image of at most 16 colours at 4 bits a
// pixel, with its density in a pHYs chunk, compressed with zlib at level 9. Written here
// rather than through an image library so that the bytes stay the same from one machine to
// the next.

#include <QByteArray>
#include <QImage>

namespace DensePng {

// `image` is Format_Indexed8 with at most 16 colours; `pixelsPerMetre` goes into pHYs.
QByteArray encode(const QImage &image, int pixelsPerMetre);

} // namespace DensePng
