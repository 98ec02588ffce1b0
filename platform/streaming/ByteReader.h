#pragma once

// The one bounds-checked reader of outside bytes: every read checks the bytes that remain
// first, so a short or lying input ends in an EReadError and never reads past its end.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

class ByteReader
{
public:
    explicit ByteReader(QByteArrayView data)
        : m_data(data)
    {
    }

    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    // Each read names what it expected, for the error message.
    quint8 readU8(const char *what);
    quint8 peekU8(const char *what) const;
    qint16 readI16(const char *what);
    qint32 readI32(const char *what);
    quint32 readU32(const char *what);
    qint64 readI64(const char *what);
    QByteArrayView readBytes(qsizetype count, const char *what);
    void skip(qsizetype count, const char *what);

    // The error for a read of `what` at the current position.
    [[noreturn]] void fail(const QString &what) const;

private:
    void require(qsizetype count, const char *what) const;

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
