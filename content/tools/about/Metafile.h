#pragma once

// A Windows metafile that shows one device-independent bitmap: the standard 18-byte header,
// SetWindowOrg, SetWindowExt, one DIBStretchBlt record and the end record.

#include <QByteArray>

namespace AboutWriter {

class Metafile
{
public:
    // `dib` is a packed bitmap (information header, colour table, pixels) of `width` × `height`
    // pixels; it is drawn over the whole window of `extentX` × `extentY` logical units.
    static QByteArray dibStretchBlt(const QByteArray &dib, int width, int height, int extentX,
                                    int extentY);
};

} // namespace AboutWriter
