/*
 * Compresses bytes piece by piece into a device. Both write() and finish() feed run(), which
 * empties zlib's output through a fixed chunk and counts what was written against the limit. The
 * caller must call finish(): the destructor only frees zlib's state, so without it the stream
 * lacks its end.
 */
#include "store/ZlibDeflater.h"

#include "platform/streaming/WriteError.h"
#include "store/DaneErrors.h"

#include <QIODevice>

#include <limits>
#include <zlib.h>

namespace {
constexpr int ChunkSize = 64 * 1024;
[[noreturn]] void fail()
{
    throw ECompressionError(QStringLiteral("error"));
}
} // namespace

ZlibDeflater::ZlibDeflater(int level, QIODevice &output, qint64 outputLimit)
    : m_stream(std::make_unique<z_stream_s>())
    , m_output(output)
    , m_outputLimit(outputLimit)
{
    if (deflateInit2(m_stream.get(), level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        m_stream.reset(); // nothing to end
        fail();
    }
}

ZlibDeflater::~ZlibDeflater()
{
    if (m_stream)
        deflateEnd(m_stream.get());
}

void ZlibDeflater::run(int flush)
{
    char chunk[ChunkSize];
    // A full chunk means zlib may hold more output, so it is asked again; if nothing was left, it
    // answers Z_BUF_ERROR, which is harmless here. Under Z_FINISH only Z_STREAM_END ends the loop.
    do {
        m_stream->next_out = reinterpret_cast<Bytef *>(chunk);
        m_stream->avail_out = ChunkSize;
        const int result = deflate(m_stream.get(), flush);
        if (result < 0 && result != Z_BUF_ERROR)
            fail();
        // Checked before writing, so the device never receives bytes past the limit: with 100000
        // allowed and 65536 written, 34464 more may follow.
        const qint64 produced = ChunkSize - m_stream->avail_out;
        // Data that packs badly comes out longer than it went in.
        if (produced > m_outputLimit - m_written)
            fail();
        if (produced > 0 && m_output.write(chunk, produced) != produced)
            throw EWriteError(QStringLiteral("Stream write error"));
        m_written += produced;
        if (result == Z_STREAM_END)
            return;
    } while (m_stream->avail_out == 0 || m_stream->avail_in > 0 || flush == Z_FINISH);
}

void ZlibDeflater::write(QByteArrayView bytes)
{
    if (m_finished)
        fail();
    // Zlib's input count is a uInt, so a longer view goes in several parts.
    while (!bytes.isEmpty()) {
        const auto part =
            static_cast<uInt>(qMin<qsizetype>(bytes.size(), std::numeric_limits<uInt>::max() / 2));
        m_stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
        m_stream->avail_in = part;
        run(Z_NO_FLUSH);
        bytes = bytes.sliced(part);
    }
}

void ZlibDeflater::finish()
{
    if (m_finished)
        return;
    m_stream->next_in = nullptr;
    m_stream->avail_in = 0;
    run(Z_FINISH);
    m_finished = true;
}
