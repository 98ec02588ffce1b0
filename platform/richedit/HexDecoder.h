#pragma once

#include <QByteArray>

#include <string_view>

// Gathers picture data written as hexadecimal digits; white space and line ends between
// the digits are ignored, and so is any other stray byte.
class HexDecoder
{
public:
    void feed(std::string_view text);
    void append(std::string_view bytes) { m_bytes.append(bytes.data(), qsizetype(bytes.size())); }
    const QByteArray &bytes() const { return m_bytes; }
    // True when the data ended after the first digit of a byte.
    bool halfByteLeft() const { return m_high >= 0; }

private:
    QByteArray m_bytes;
    int m_high = -1;
};
