/*
 * Builds wider little-endian values out of single-byte reads and throws ByteReaderError when a
 * read would pass the end.
 */
#include "ByteReader.h"

namespace ContentCheck {

void ByteReader::need(qsizetype count) const
{
    if (count < 0 || count > remaining())
        throw ByteReaderError(QStringLiteral("%1 bytes wanted at offset %2, %3 left")
                                  .arg(count)
                                  .arg(m_position)
                                  .arg(remaining()));
}

quint8 ByteReader::u8()
{
    need(1);
    return quint8(m_data[m_position++]);
}

quint16 ByteReader::u16()
{
    // The low byte is read in its own statement, since the order within one expression is not
    // fixed. Bytes 34 12 give 1234h.
    const quint16 low = u8();
    return quint16(low | (quint16(u8()) << 8));
}

quint32 ByteReader::u32()
{
    const quint32 low = u16();
    return low | (quint32(u16()) << 16);
}

QByteArray ByteReader::bytes(qsizetype count)
{
    need(count);
    const QByteArray out = m_data.mid(m_position, count);
    m_position += count;
    return out;
}

} // namespace ContentCheck
