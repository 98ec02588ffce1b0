/*
 * Makes each pixel either fully opaque or fully clear by testing its alpha against one threshold.
 */
#include "CoverageCut.h"

QImage CoverageCut::solidify(const QImage &drawing)
{
    const QImage src = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (covered(in[x])) {
                // Premultiplied channels are scaled down by alpha, so they are restored before
                // alpha becomes 255; otherwise half-covered edge pixels would come out too dark.
                const QRgb c = qUnpremultiply(in[x]);
                dst[x] = qRgba(qRed(c), qGreen(c), qBlue(c), 255);
            } else {
                dst[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return out;
}
