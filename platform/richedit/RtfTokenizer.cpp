#include "platform/richedit/RtfTokenizer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#define WZORNIK_X86 1
#endif

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfTokenizer::RtfTokenizer(std::string_view data, RtfListener &listener, int maxWordLength)
    : m_data(data)
    , m_listener(listener)
    , m_maxWordLength(size_t(std::max(1, maxWordLength)))
{
}

namespace {

size_t findSpecialPlain(const char *begin, const char *p, const char *end)
{
    for (; p < end; ++p) {
        if (*p == '{' || *p == '}' || *p == '\\')
            return size_t(p - begin);
    }
    return size_t(end - begin);
}

#if defined(WZORNIK_X86)
// Picture data is nearly the whole of a sheet and holds none of the three bytes, so the
// scan looks at 64 bytes a step, as memchr does.
size_t findSpecialSse2(const char *begin, const char *p, const char *end)
{
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i slash = _mm_set1_epi8('\\');
    auto special = [&](const char *q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)),
                            _mm_cmpeq_epi8(v, slash));
    };
    while (end - p >= 64) {
        const __m128i a = special(p);
        const __m128i b = special(p + 16);
        const __m128i c = special(p + 32);
        const __m128i d = special(p + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            break;
        p += 64;
    }
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(special(p));
        if (mask != 0)
            return size_t(p - begin) + size_t(__builtin_ctz(unsigned(mask)));
        p += 16;
    }
    return findSpecialPlain(begin, p, end);
}

// One shuffle and one compare find all three bytes: the table gives, for each low nibble,
// the one special byte with that nibble ('{' 0x7B, '\\' 0x5C, '}' 0x7D) and, for the other
// nibbles, a byte that cannot have it; bytes from 0x80 shuffle to 0, which none of them is.
__attribute__((target("avx2"))) __m256i specialBytes(__m256i v)
{
    const __m256i table = _mm256_setr_epi8(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7B, 0x5C, 0x7D, 0, 0,
                                           1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7B, 0x5C, 0x7D, 0, 0);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v);
}

__attribute__((target("avx2"))) size_t findSpecialAvx2(const char *begin, const char *p,
                                                       const char *end)
{
    // The first 32 bytes as they lie, then whole aligned blocks: a load across two cache lines
    // costs twice.
    if (end - p >= 32) {
        const unsigned mask = unsigned(_mm256_movemask_epi8(
            specialBytes(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)))));
        if (mask != 0)
            return size_t(p - begin) + size_t(__builtin_ctz(mask));
        p += 32 - (reinterpret_cast<uintptr_t>(p) & 31);
    }
    while (end - p >= 128) {
        const auto *block = reinterpret_cast<const __m256i *>(p);
        __m256i a = _mm256_load_si256(block);
        __m256i b = _mm256_load_si256(block + 1);
        __m256i c = _mm256_load_si256(block + 2);
        __m256i d = _mm256_load_si256(block + 3);
        // Held in registers: left to itself the compiler reads each vector twice, once for the
        // shuffle and once for the compare, and the loop waits on twice the loads.
        asm("" : "+x"(a), "+x"(b), "+x"(c), "+x"(d));
        const __m256i hits = _mm256_or_si256(_mm256_or_si256(specialBytes(a), specialBytes(b)),
                                             _mm256_or_si256(specialBytes(c), specialBytes(d)));
        if (!_mm256_testz_si256(hits, hits))
            break;
        p += 128;
    }
    while (end - p >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const unsigned mask = unsigned(_mm256_movemask_epi8(specialBytes(v)));
        if (mask != 0)
            return size_t(p - begin) + size_t(__builtin_ctz(mask));
        p += 32;
    }
    return findSpecialSse2(begin, p, end);
}

#endif

} // namespace

namespace {

// When a backslash at `p` starts \bin, the position after its data, which may hold any byte;
// otherwise 0.
size_t afterBinary(std::string_view data, size_t p)
{
    const size_t size = data.size();
    if (!(p + 4 <= size && data[p + 1] == 'b' && data[p + 2] == 'i' && data[p + 3] == 'n' &&
          (p + 4 == size || !isLetter(data[p + 4]))))
        return 0;
    size_t q = p + 4;
    long long length = 0;
    bool negative = false;
    if (q < size && data[q] == '-') {
        negative = true;
        ++q;
    }
    while (q < size && isDigit(data[q])) {
        if (length < std::numeric_limits<int>::max())
            length = length * 10 + (data[q] - '0');
        ++q;
    }
    if (q < size && data[q] == ' ')
        ++q;
    if (negative)
        length = 0;
    return q + std::min<size_t>(size_t(length), size - q);
}

// From `p`, `level` groups deep inside the group being skipped: the closing brace's position,
// or data.size(). A backslash escapes the byte after it.
size_t groupEndFrom(std::string_view data, size_t p, int level)
{
    const size_t size = data.size();
    while (true) {
        p = RtfTokenizer::findSpecial(data, std::min(p, size));
        if (p >= size)
            return size;
        const char c = data[p];
        if (c == '{') {
            ++level;
            ++p;
        } else if (c == '}') {
            if (level == 0)
                return p;
            --level;
            ++p;
        } else if (const size_t after = afterBinary(data, p)) {
            p = after;
        } else {
            p += 2;
        }
    }
}

size_t groupEndPlain(std::string_view data, size_t from)
{
    return groupEndFrom(data, from, 0);
}

#if defined(WZORNIK_X86)
// The properties of a formula's picture (its legend, its computable form) are dense with
// escapes and control words, each a few bytes from the next: 64 bytes are looked at once as bit
// masks, the escaped bytes found by arithmetic on the backslashes' mask and the braces counted,
// instead of one scan call or one branch for each special byte. A block without any goes back
// to the fast scan, which crosses a picture's data.
// Bit i set where byte i of the 64 in `low` and `high` is `byte`.
__attribute__((target("avx2"))) uint64_t blockMask(__m256i low, __m256i high, __m256i byte)
{
    return uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, byte)))) |
        uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, byte)))) << 32;
}

// Of a block's backslashes, starting where no escape is pending, those that escape the byte
// after them: in each run of backslashes the first, third, fifth... Runs that start on an even
// bit are found by adding their first bit, which carries through the run and clears it.
uint64_t escapingBackslashes(uint64_t slashes)
{
    constexpr uint64_t evenBits = 0x5555555555555555;
    const uint64_t starts = slashes & ~(slashes << 1);
    const uint64_t evenRuns = slashes & ~(slashes + (starts & evenBits));
    const uint64_t oddRuns = slashes & ~evenRuns;
    return (evenRuns & evenBits) | (oddRuns & ~evenBits);
}

__attribute__((target("avx2"))) size_t groupEndAvx2(std::string_view data, size_t p)
{
    const char *const begin = data.data();
    const size_t size = data.size();
    const __m256i open = _mm256_set1_epi8('{');
    const __m256i close = _mm256_set1_epi8('}');
    const __m256i slash = _mm256_set1_epi8('\\');
    const __m256i letterB = _mm256_set1_epi8('b');
    const __m256i letterI = _mm256_set1_epi8('i');
    int level = 0;
    // Each block starts where no escape is pending.
    while (p + 64 <= size) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(begin + p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(begin + p + 32));
        const uint64_t slashes = blockMask(low, high, slash);
        uint64_t opens = blockMask(low, high, open);
        uint64_t closes = blockMask(low, high, close);
        if ((slashes | opens | closes) == 0) {
            p = findSpecialAvx2(begin, begin + p + 64, begin + size);
            continue;
        }
        const uint64_t escapers = escapingBackslashes(slashes);
        const uint64_t escaped = escapers << 1;
        // The escaped byte after the block's last byte is skipped with it.
        size_t next = p + 64 + size_t(escapers >> 63);
        // \bin data may hold any byte: an escape followed by "bi" (or too near the block's end
        // to tell) is looked at byte by byte, and the block ends at the first real \bin.
        const uint64_t nextIsB = blockMask(low, high, letterB) >> 1 |
            (p + 64 < size && begin[p + 64] == 'b' ? uint64_t(1) << 63 : 0);
        const uint64_t thenI = blockMask(low, high, letterI) >> 2 | uint64_t(3) << 62;
        for (uint64_t candidates = escapers & nextIsB & thenI; candidates != 0;
             candidates &= candidates - 1) {
            const unsigned at = unsigned(__builtin_ctzll(candidates));
            if (const size_t after = afterBinary(data, p + at)) {
                const uint64_t before = (uint64_t(1) << at) - 1;
                opens &= before;
                closes &= before;
                next = after;
                break;
            }
        }
        opens &= ~escaped;
        closes &= ~escaped;
        const int closeCount = __builtin_popcountll(closes);
        if (closeCount <= level) {
            // The group cannot end in this block.
            level += __builtin_popcountll(opens) - closeCount;
        } else {
            for (uint64_t braces = opens | closes; braces != 0; braces &= braces - 1) {
                const uint64_t bit = braces & -braces;
                if (opens & bit) {
                    ++level;
                } else {
                    if (level == 0)
                        return p + unsigned(__builtin_ctzll(bit));
                    --level;
                }
            }
        }
        p = next;
    }
    return groupEndFrom(data, p, level);
}
#endif

} // namespace

std::vector<RtfTokenizer::GroupEndPath> RtfTokenizer::groupEndPaths()
{
    std::vector<GroupEndPath> paths {{"plain", groupEndPlain}};
#if defined(WZORNIK_X86)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        paths.push_back({"avx2", groupEndAvx2});
#endif
    return paths;
}

std::vector<RtfTokenizer::ScanPath> RtfTokenizer::scanPaths()
{
    std::vector<ScanPath> paths {{"plain", findSpecialPlain}};
#if defined(WZORNIK_X86)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2"))
        paths.push_back({"sse2", findSpecialSse2});
    if (__builtin_cpu_supports("avx2"))
        paths.push_back({"avx2", findSpecialAvx2});
#endif
    return paths;
}

namespace {

const auto findSpecialBest = RtfTokenizer::scanPaths().back().find;
const auto findGroupEndBest = RtfTokenizer::groupEndPaths().back().find;

} // namespace

size_t RtfTokenizer::findSpecial(std::string_view data, size_t from)
{
    const char *const begin = data.data();
    return findSpecialBest(begin, begin + from, begin + data.size());
}

void RtfTokenizer::run()
{
    const size_t size = m_data.size();
    while (m_pos < size) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            ++m_depth;
            m_listener.groupStart();
        } else if (c == '}') {
            ++m_pos;
            if (m_depth == 0)
                return;
            --m_depth;
            m_listener.groupEnd();
            if (m_depth == 0)
                return;
        } else if (c == '\\') {
            readControl();
        } else {
            const size_t end = findSpecial(m_data, m_pos);
            m_listener.text(m_data.substr(m_pos, end - m_pos));
            m_pos = end;
        }
        if (m_skipRequested) {
            m_skipRequested = false;
            if (m_depth > 0)
                skipGroup();
        }
    }
}

void RtfTokenizer::readControl()
{
    const size_t size = m_data.size();
    size_t p = m_pos + 1;
    if (p >= size) {
        m_pos = size;
        return;
    }
    const char c = m_data[p];
    if (isLetter(c)) {
        const size_t wordStart = p;
        while (p < size && isLetter(m_data[p]))
            ++p;
        const std::string_view word =
            m_data.substr(wordStart, std::min(p - wordStart, m_maxWordLength));
        bool hasParameter = false;
        bool negative = false;
        long long value = 0;
        if (p < size && m_data[p] == '-' && p + 1 < size && isDigit(m_data[p + 1])) {
            negative = true;
            ++p;
        }
        while (p < size && isDigit(m_data[p])) {
            hasParameter = true;
            // Saturate: an absurd number must not overflow.
            if (value < std::numeric_limits<int>::max())
                value = value * 10 + (m_data[p] - '0');
            ++p;
        }
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        const int parameter = int(negative ? -value : value);
        if (p < size && m_data[p] == ' ')
            ++p;
        m_pos = p;
        if (word == "bin") {
            const size_t length = hasParameter && parameter > 0 ? size_t(parameter) : 0;
            const size_t available = std::min(length, size - m_pos);
            m_listener.binary(m_data.substr(m_pos, available));
            m_pos += available;
            return;
        }
        m_listener.controlWord(word, hasParameter, parameter);
        return;
    }
    if (c == '\'') {
        const int high = p + 1 < size ? hexValue(m_data[p + 1]) : -1;
        const int low = high >= 0 && p + 2 < size ? hexValue(m_data[p + 2]) : -1;
        if (high >= 0 && low >= 0) {
            m_pos = p + 3;
            m_listener.hexByte(static_cast<unsigned char>(high * 16 + low));
        } else {
            // A broken escape is dropped; the bytes after it are read as usual.
            m_pos = p + 1 + (high >= 0 ? 1 : 0);
        }
        return;
    }
    m_pos = p + 1;
    if (c == '\r' || c == '\n') {
        // A backslash before a line end is a paragraph mark.
        m_listener.controlWord("par", false, 0);
        return;
    }
    m_listener.controlSymbol(c);
}

void RtfTokenizer::skipGroup()
{
    m_pos = findGroupEndBest(m_data, m_pos);
    askForBytesAhead();
}

void RtfTokenizer::askForBytesAhead()
{
    // A skipped group is mostly a picture's data, and the next picture's data follows a few
    // hundred bytes of text and control words later. Asking for it now lets the memory fetch
    // it while the parser works on those bytes, instead of the scan waiting for it afterwards.
    constexpr size_t ahead = 32 * 1024; // about the next formula's two pictures
    constexpr size_t line = 64;
    const size_t to = std::min(m_data.size(), m_pos + ahead);
    size_t at = std::max(m_askedUpTo, m_pos + line);
    for (; at < to; at += line)
        __builtin_prefetch(m_data.data() + at);
    m_askedUpTo = std::max(m_askedUpTo, at);
}
