/*
 * Steps through a byte array from front to back, with the position moving on after each successful
 * read.
 */
#pragma once

// One bounds-checked little-endian reader for every binary structure the checker looks into.

#include "platform/core/Exception.h"

#include <QByteArray>

namespace ContentCheck {

WZORNIK_DECLARE_EXCEPTION(ByteReaderError, Exception)

class ByteReader
{
public:
    explicit ByteReader(const QByteArray &data)
        : m_data(data)
    {
    }

    quint8 u8();
    quint16 u16();
    quint32 u32();
    qint32 i32() { return qint32(u32()); }
    QByteArray bytes(qsizetype count);
    // Throws like bytes() when fewer bytes are left.
    void skip(qsizetype count) { bytes(count); }

    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_data.size() - m_position; }
    bool atEnd() const { return m_position >= m_data.size(); }

private:
    void need(qsizetype count) const;

    // Held by reference, so the array must outlive the reader; a temporary must not be passed in.
    const QByteArray &m_data;
    qsizetype m_position = 0;
};

} // namespace ContentCheck
