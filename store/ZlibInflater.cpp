/*
 * Decompresses a zlib stream held in memory. The packed bytes are not copied, so they must outlive
 * the object. Both readExactly() and finish() are loops over read(), which may return less than
 * asked and remembers the stream's end in m_ended.
 */
#include "store/ZlibInflater.h"

#include "store/DaneErrors.h"

#include <limits>
#include <zlib.h>

namespace {
[[noreturn]] void fail()
{
    throw EDecompressionError(QStringLiteral("error"));
}
} // namespace

ZlibInflater::ZlibInflater(QByteArrayView packed)
    : m_stream(std::make_unique<z_stream_s>())
{
    // Contents are shorter than 2 GiB, so the whole of it fits zlib's input count.
    if (packed.size() > std::numeric_limits<qint32>::max()) {
        m_stream.reset();
        fail();
    }
    m_stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    m_stream->avail_in = static_cast<uInt>(packed.size());
    if (inflateInit(m_stream.get()) != Z_OK) {
        m_stream.reset();
        fail();
    }
}

ZlibInflater::~ZlibInflater()
{
    if (m_stream)
        inflateEnd(m_stream.get());
}

qsizetype ZlibInflater::read(char *out, qsizetype size)
{
    if (m_ended || size <= 0)
        return 0;
    const auto part = static_cast<uInt>(qMin<qsizetype>(size, std::numeric_limits<qint32>::max()));
    m_stream->next_out = reinterpret_cast<Bytef *>(out);
    m_stream->avail_out = part;
    // Goes round again when zlib took input, such as the header, without giving output. Truncated
    // data first yields what could be unpacked; the call that gets nothing more fails.
    for (;;) {
        const int result = inflate(m_stream.get(), Z_NO_FLUSH);
        const qsizetype produced = part - m_stream->avail_out;
        if (result == Z_STREAM_END) {
            m_ended = true;
            return produced;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            fail(); // data error, dictionary asked for, no memory
        if (produced > 0)
            return produced;
        if (m_stream->avail_in == 0)
            fail(); // the packed bytes end before the stream does
    }
}

void ZlibInflater::readExactly(char *out, qsizetype size)
{
    while (size > 0) {
        const qsizetype got = read(out, size);
        // The stream ended before `size` bytes came out.
        if (got == 0)
            fail();
        out += got;
        size -= got;
    }
}

void ZlibInflater::finish()
{
    char scratch[16 * 1024];
    // Needed even after the whole document is read: a buffer filled exactly can leave the stream's
    // trailing checksum unread.
    while (read(scratch, sizeof scratch) > 0) { }
}
