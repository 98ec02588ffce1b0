#pragma once

// The one reader of little-endian binary data: the component stream, metafiles, bitmaps and
// every other binary structure the system or its tools look into. Every read checks the bytes
// that remain first. A short read never yields a made-up value: it raises the format's own
// error through `Failure::raise(what, position)`, so a cut or lying input is an error that
// names what was cut, and nothing reads past the end.
//
// `Failure` is a type with `[[noreturn]] static void raise(const QString &what, qsizetype at)`.

#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <span>

template<typename Failure>
class LittleEndianReader
{
public:
    explicit LittleEndianReader(QByteArrayView data)
        : m_data(data)
    {
    }
    explicit LittleEndianReader(std::span<const uint8_t> data)
        : m_data(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()))
    {
    }

    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    // Each read names what it expected, for the error.
    quint8 u8(const char *what) { return read<quint8>(what); }
    quint16 u16(const char *what) { return read<quint16>(what); }
    quint32 u32(const char *what) { return read<quint32>(what); }
    quint64 u64(const char *what) { return read<quint64>(what); }
    qint16 i16(const char *what) { return read<qint16>(what); }
    qint32 i32(const char *what) { return read<qint32>(what); }
    qint64 i64(const char *what) { return read<qint64>(what); }

    quint8 peekU8(const char *what) const
    {
        require(1, what);
        return static_cast<quint8>(m_data[m_pos]);
    }

    QByteArrayView bytes(qsizetype count, const char *what)
    {
        require(count, what);
        const QByteArrayView result = m_data.sliced(m_pos, count);
        m_pos += count;
        return result;
    }
    std::span<const uint8_t> span(qsizetype count, const char *what)
    {
        const QByteArrayView b = bytes(count, what);
        return {reinterpret_cast<const uint8_t *>(b.data()), size_t(b.size())};
    }
    void skip(qsizetype count, const char *what)
    {
        require(count, what);
        m_pos += count;
    }

    // The bytes not read yet; reading nothing, it cannot fail.
    std::span<const uint8_t> rest() const
    {
        return {reinterpret_cast<const uint8_t *>(m_data.data()) + m_pos, size_t(remaining())};
    }

    // The format's error for `what` at the current position.
    [[noreturn]] void fail(const QString &what) const { Failure::raise(what, m_pos); }

private:
    void require(qsizetype count, const char *what) const
    {
        if (count < 0 || count > remaining())
            fail(QString::fromUtf8(what));
    }

    template<typename T>
    T read(const char *what)
    {
        require(qsizetype(sizeof(T)), what);
        const T value = qFromLittleEndian<T>(m_data.data() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return value;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
