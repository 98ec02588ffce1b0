/*
 * Splits integers into single bytes, low byte first, and breaks hexadecimal text into lines of
 * fixed length.
 */
#include "RtfBytes.h"

namespace AboutWriter {

namespace RtfBytes {

void appendU16(QByteArray &out, uint16_t value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void appendU32(QByteArray &out, uint32_t value)
{
    appendU16(out, uint16_t(value & 0xffff));
    appendU16(out, uint16_t(value >> 16));
}

QByteArray hexLines(const QByteArray &data, int digitsPerLine)
{
    const QByteArray hex = data.toHex();
    QByteArray out;
    // digitsPerLine must be above zero, as it divides here and steps the loop. Twenty digits at
    // eight a line give lines of 8, 8 and 4.
    out.reserve(hex.size() + hex.size() / digitsPerLine * 2 + 2);
    for (qsizetype i = 0; i < hex.size(); i += digitsPerLine) {
        if (i > 0)
            out.append("\r\n");
        out.append(hex.mid(i, digitsPerLine));
    }
    return out;
}

} // namespace RtfBytes

} // namespace AboutWriter
