#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Reads little-endian values from a byte span. Every read is checked: reading past the
// end gives 0 and marks the reader failed, so a decoder checks ok() once after a header.
class LittleEndianReader
{
public:
    explicit LittleEndianReader(std::span<const uint8_t> data)
        : m_data(data)
    {
    }

    bool ok() const { return m_ok; }
    size_t position() const { return m_pos; }
    size_t remaining() const { return m_data.size() - m_pos; }

    uint8_t u8() { return uint8_t(take(1)); }
    uint16_t u16() { return uint16_t(take(2)); }
    uint32_t u32() { return uint32_t(take(4)); }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }

    void skip(size_t count)
    {
        if (count > remaining()) {
            m_ok = false;
            m_pos = m_data.size();
        } else {
            m_pos += count;
        }
    }

    // The next `count` bytes, or an empty span (and failure) when fewer are left.
    std::span<const uint8_t> bytes(size_t count)
    {
        if (count > remaining()) {
            m_ok = false;
            m_pos = m_data.size();
            return {};
        }
        const auto result = m_data.subspan(m_pos, count);
        m_pos += count;
        return result;
    }

    std::span<const uint8_t> rest() const { return m_data.subspan(m_pos); }

private:
    uint64_t take(size_t count)
    {
        if (count > remaining()) {
            m_ok = false;
            m_pos = m_data.size();
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i)
            value |= uint64_t(m_data[m_pos + i]) << (8 * i);
        m_pos += count;
        return value;
    }

    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    bool m_ok = true;
};
