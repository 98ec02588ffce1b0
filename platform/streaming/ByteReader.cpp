/*
 * Walks a byte view with a single position, m_pos: each read passes require first, then takes its
 * bytes, and all but the peek then advance. A failed check throws before m_pos moves, so the error
 * gives the offset at which the refused read began. Multi-byte numbers are put together by
 * littleEndian, whatever the host's byte order.
 */
#include "platform/streaming/ByteReader.h"

#include "platform/streaming/ReadError.h"

#include <cstring>

void ByteReader::fail(const QString &what) const
{
    throw EReadError(
        QStringLiteral("Stream read error: %1 expected at byte %2").arg(what).arg(m_pos));
}

void ByteReader::require(qsizetype count, const char *what) const
{
    // Comparing with remaining() avoids adding count to m_pos, a sum that a huge count could
    // overflow.
    if (count < 0 || count > remaining())
        fail(QString::fromLatin1(what));
}

quint8 ByteReader::peekU8(const char *what) const
{
    require(1, what);
    return static_cast<quint8>(m_data[m_pos]);
}

quint8 ByteReader::readU8(const char *what)
{
    const quint8 value = peekU8(what);
    ++m_pos;
    return value;
}

static quint64 littleEndian(const char *bytes, int count)
{
    quint64 value = 0;
    // Goes from the last byte down: 34 12 gives 0x12, then 0x1234. The cast keeps a byte such as
    // 0xFF from being sign-extended over the others.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    return value;
}

qint16 ByteReader::readI16(const char *what)
{
    require(2, what);
    const auto value = static_cast<quint16>(littleEndian(m_data.data() + m_pos, 2));
    m_pos += 2;
    return static_cast<qint16>(value);
}

quint32 ByteReader::readU32(const char *what)
{
    require(4, what);
    const auto value = static_cast<quint32>(littleEndian(m_data.data() + m_pos, 4));
    m_pos += 4;
    return value;
}

qint32 ByteReader::readI32(const char *what)
{
    return static_cast<qint32>(readU32(what));
}

qint64 ByteReader::readI64(const char *what)
{
    require(8, what);
    const quint64 value = littleEndian(m_data.data() + m_pos, 8);
    m_pos += 8;
    return static_cast<qint64>(value);
}

QByteArrayView ByteReader::readBytes(qsizetype count, const char *what)
{
    require(count, what);
    // A view, not a copy: it is valid only while the bytes given to the constructor live.
    const QByteArrayView bytes = m_data.sliced(m_pos, count);
    m_pos += count;
    return bytes;
}

void ByteReader::skip(qsizetype count, const char *what)
{
    require(count, what);
    m_pos += count;
}
