#pragma once

// A zlib decompressor over bytes held elsewhere (the item's packed content), read in pieces
// of the caller's choosing, so that the document can be inflated straight into its place.
// Any failure, including packed data that ends before its stream does, is
// EDecompressionError "error": the inflater never waits for more.

#include <QByteArrayView>

#include <memory>

struct z_stream_s;

class ZlibInflater
{
public:
    explicit ZlibInflater(QByteArrayView packed);
    ~ZlibInflater();
    ZlibInflater(const ZlibInflater &) = delete;
    ZlibInflater &operator=(const ZlibInflater &) = delete;

    // Inflates up to `size` bytes into `out`; returns how many, 0 only at the stream's end.
    qsizetype read(char *out, qsizetype size);
    // Exactly `size` bytes, or the error.
    void readExactly(char *out, qsizetype size);
    // Inflates the rest, dropping it, so that the stream's end and its checksum are checked.
    void finish();
    bool atEnd() const { return m_ended; }

    // The most a deflate stream of `packedSize` bytes can inflate to (1032 : 1, plus slack).
    static qint64 maxInflatedSize(qint64 packedSize) { return packedSize * 1032 + 1024; }
    // What it inflates to at most at a usual ratio: picture-laden sheets pack about 40 : 1.
    static qint64 plausibleInflatedSize(qint64 packedSize) { return packedSize * 64 + 65536; }

private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_ended = false;
};
