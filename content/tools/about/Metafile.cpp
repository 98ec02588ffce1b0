#include "Metafile.h"

#include "RtfBytes.h"

namespace AboutWriter {

using RtfBytes::appendU16;
using RtfBytes::appendU32;

namespace {

constexpr uint16_t SetWindowOrg = 0x020b;
constexpr uint16_t SetWindowExt = 0x020c;
constexpr uint16_t DibStretchBlt = 0x0b41;
constexpr uint32_t SrcCopy = 0x00cc0020;

} // namespace

QByteArray Metafile::dibStretchBlt(const QByteArray &dib, int width, int height, int extentX,
                                   int extentY)
{
    QByteArray records;
    appendU32(records, 5);
    appendU16(records, SetWindowOrg);
    appendU16(records, 0); // y, then x
    appendU16(records, 0);

    appendU32(records, 5);
    appendU16(records, SetWindowExt);
    appendU16(records, uint16_t(extentY));
    appendU16(records, uint16_t(extentX));

    // The bitmap is a whole number of words long: its rows are padded to four bytes.
    const uint32_t bltWords = 3 + 2 + 8 + uint32_t(dib.size() / 2);
    appendU32(records, bltWords);
    appendU16(records, DibStretchBlt);
    appendU32(records, SrcCopy);
    appendU16(records, uint16_t(height)); // source height, width, y, x
    appendU16(records, uint16_t(width));
    appendU16(records, 0);
    appendU16(records, 0);
    appendU16(records, uint16_t(extentY)); // destination height, width, y, x
    appendU16(records, uint16_t(extentX));
    appendU16(records, 0);
    appendU16(records, 0);
    records.append(dib);

    appendU32(records, 3); // end of the metafile
    appendU16(records, 0);

    QByteArray out;
    appendU16(out, 1); // in memory
    appendU16(out, 9); // header words
    appendU16(out, 0x0300);
    appendU32(out, uint32_t(9 + records.size() / 2));
    appendU16(out, 0); // no objects
    appendU32(out, bltWords);
    appendU16(out, 0);
    out.append(records);
    return out;
}

} // namespace AboutWriter
