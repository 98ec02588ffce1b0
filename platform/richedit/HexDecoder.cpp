/*
 * Turns hexadecimal text into bytes, fed in pieces of any length. feed() looks up two digits at a
 * time in a table of pairs and falls back to single characters around anything that is no digit. A
 * first digit without its second stays in m_high between calls, so a byte may be split across two
 * pieces.
 */
#include "platform/richedit/HexDecoder.h"

#include <array>
#include <cstdint>
#include <memory>

namespace {

// 0..15 for a hex digit, 16 for anything else.
constexpr std::array<unsigned char, 256> makeTable()
{
    std::array<unsigned char, 256> table {};
    for (auto &v : table)
        v = 16;
    for (int c = '0'; c <= '9'; ++c)
        table[size_t(c)] = static_cast<unsigned char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table[size_t(c)] = static_cast<unsigned char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table[size_t(c)] = static_cast<unsigned char>(c - 'A' + 10);
    return table;
}

constexpr std::array<unsigned char, 256> Table = makeTable();

// Two digits at once: the byte they make, or 256 when either is no digit.
const std::array<uint16_t, 65536> &pairTable()
{
    static const auto table = [] {
        // On the heap, as the 65536 entries of two bytes take 128 KB, too much to build on the
        // stack.
        auto t = std::make_unique<std::array<uint16_t, 65536>>();
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b)
                (*t)[a << 8 | b] = Table[a] < 16 && Table[b] < 16
                    ? uint16_t(Table[a] << 4 | Table[b])
                    : uint16_t(256);
        return t;
    }();
    return *table;
}

} // namespace

void HexDecoder::feed(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    const qsizetype start = m_bytes.size();
    // Room for the most this piece can make: a held digit and three new ones give 2 bytes, and 3 /
    // 2 + 1 is 2. The pointers are taken after this, since resizing may move the data.
    m_bytes.resize(start + qsizetype(text.size() / 2) + 1);
    auto *out = reinterpret_cast<unsigned char *>(m_bytes.data()) + start;
    auto *const outStart = out;

    // Finish the byte the last piece left open; if no digit comes, m_high stays for the next call.
    if (m_high >= 0) {
        while (p < end && Table[*p] == 16)
            ++p;
        if (p < end) {
            *out++ = static_cast<unsigned char>(m_high << 4 | Table[*p++]);
            m_high = -1;
        }
    }
    const std::array<uint16_t, 65536> &pairs = pairTable();
    while (p < end) {
        // Fast path: two digits in a row, as nearly all of the data is.
        if (m_high < 0) {
            while (end - p >= 2) {
                const uint16_t v = pairs[unsigned(p[0]) << 8 | p[1]];
                if (v > 255)
                    break;
                *out++ = static_cast<unsigned char>(v);
                p += 2;
            }
            if (p == end)
                break;
        }
        // One character at a time past a break: in "4\nF" the 4 is held, the line end is skipped
        // and the F completes 0x4F.
        const unsigned v = Table[*p++];
        if (v == 16)
            continue;
        if (m_high < 0) {
            m_high = int(v);
        } else {
            *out++ = static_cast<unsigned char>(m_high << 4 | int(v));
            m_high = -1;
        }
    }
    // Cut off the room that stray characters left unused.
    m_bytes.resize(start + (out - outStart));
}
