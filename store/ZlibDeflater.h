#pragma once

// A zlib compressor (RFC 1950, standard parameters: 15-bit window, memory level 8, default
// strategy) that appends its output to a device as zlib produces it. ECompressionError
// "error" when zlib fails, or when the output would grow past `outputLimit` bytes.

#include <QByteArrayView>

#include <memory>

class QIODevice;
struct z_stream_s;

class ZlibDeflater
{
public:
    ZlibDeflater(int level, QIODevice &output, qint64 outputLimit);
    ~ZlibDeflater();
    ZlibDeflater(const ZlibDeflater &) = delete;
    ZlibDeflater &operator=(const ZlibDeflater &) = delete;

    void write(QByteArrayView bytes);
    // Flushes to the end of the stream; nothing may be written afterwards.
    void finish();

private:
    void run(int flush);

    std::unique_ptr<z_stream_s> m_stream;
    QIODevice &m_output;
    qint64 m_outputLimit;
    qint64 m_written = 0;
    bool m_finished = false;
};
