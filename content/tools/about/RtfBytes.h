#pragma once

// Byte helpers shared by the about writer's pieces: little-endian fields for the binary
// formats it embeds, and the hexadecimal lines RTF carries them in.

#include <QByteArray>

#include <cstdint>

namespace AboutWriter {

namespace RtfBytes {

void appendU16(QByteArray &out, uint16_t value);
void appendU32(QByteArray &out, uint32_t value);

// Lower-case hexadecimal, `digitsPerLine` digits a line, lines separated by CR LF (no line end
// after the last one).
QByteArray hexLines(const QByteArray &data, int digitsPerLine);

} // namespace RtfBytes

} // namespace AboutWriter
