#pragma once

#include <QByteArray>

// Appends integers in the little-endian order the Windows file formats use.
namespace LittleEndian {

inline void u16(QByteArray &out, quint16 v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

inline void u32(QByteArray &out, quint32 v)
{
    u16(out, static_cast<quint16>(v & 0xffff));
    u16(out, static_cast<quint16>(v >> 16));
}

} // namespace LittleEndian
