/*
 * Decodes header fields, palette entries and pixels by computing byte offsets into the whole file.
 * Fields go through a bounds-checked little-endian reader, while palette indexes and mask bits
 * check their row's end and then read the bytes directly. Failures are thrown as
 * std::runtime_error.
 */
#include "BitmapFile.h"

#include "platform/core/LittleEndianReader.h"

#include <stdexcept>

BitmapFile::BitmapFile(QByteArray bytes, int dibOffset)
    : m_bytes(std::move(bytes))
    , m_dib(dibOffset)
{
    // Only the 40-byte header is assured here; palette and pixels are checked when read.
    if (m_bytes.size() < m_dib + 40)
        throw std::runtime_error("bitmap shorter than its headers");
}

namespace {

struct BitmapReadFailure
{
    [[noreturn]] static void raise(const QString &what, qsizetype)
    {
        throw std::runtime_error(what.toStdString() + " past the end of the bitmap");
    }
};

} // namespace

quint16 BitmapFile::u16(int offset) const
{
    LittleEndianReader<BitmapReadFailure> in(m_bytes);
    in.skip(offset, "field offset");
    return in.u16("16-bit field");
}

quint32 BitmapFile::u32(int offset) const
{
    LittleEndianReader<BitmapReadFailure> in(m_bytes);
    in.skip(offset, "field offset");
    return in.u32("32-bit field");
}

int BitmapFile::paletteSize() const
{
    const int used = static_cast<int>(u32(m_dib + 32));
    if (bitCount() > 8)
        return used;
    // A count of 0 means the full palette for the depth: 256 entries at 8 bits, 2 at 1 bit.
    return used != 0 ? used : 1 << bitCount();
}

QRgb BitmapFile::paletteColour(int i) const
{
    const int at = m_dib + 40 + 4 * i;
    const quint32 bgra = u32(at);
    // Stored blue first, so the little-endian value has red in bits 16 to 23; the fourth byte is
    // dropped.
    return qRgb((bgra >> 16) & 0xff, (bgra >> 8) & 0xff, bgra & 0xff);
}

int BitmapFile::pixelOffset() const
{
    if (m_dib == 14)
        return static_cast<int>(u32(10));
    return m_dib + 40 + 4 * paletteSize();
}

int BitmapFile::rowStart(int y, int rows, int base, int rowStride) const
{
    // Row 0 is stored last: of 299 rows it starts 298 strides after the base.
    return base + (rows - 1 - y) * rowStride;
}

int BitmapFile::index(int x, int y, int rows) const
{
    if (rows < 0)
        rows = height();
    const int start = rowStart(y, rows, pixelOffset(), stride());
    if (start + stride() > m_bytes.size())
        throw std::runtime_error("pixel rows past the end of the bitmap");
    const auto *row = reinterpret_cast<const uchar *>(m_bytes.constData()) + start;
    if (bitCount() == 8)
        return row[x];
    if (bitCount() == 1)
        return (row[x / 8] >> (7 - x % 8)) & 1;
    throw std::runtime_error("not a palette bitmap");
}

QRgb BitmapFile::rgb(int x, int y) const
{
    if (bitCount() != 32)
        throw std::runtime_error("not a 32-bit bitmap");
    const int at = rowStart(y, height(), pixelOffset(), stride()) + 4 * x;
    const quint32 bgra = u32(at);
    return qRgb((bgra >> 16) & 0xff, (bgra >> 8) & 0xff, bgra & 0xff);
}

bool BitmapFile::iconMaskBit(int x, int y) const
{
    // An icon's header height counts colour and mask rows together, so half of it is the image.
    const int rows = height() / 2;
    const int maskStride = ((width() + 31) / 32) * 4;
    // The mask follows all the colour rows and has its own stride, 4 bytes for 32 pixels and 8 for
    // 48.
    const int base = pixelOffset() + stride() * rows;
    const int start = rowStart(y, rows, base, maskStride);
    if (start + maskStride > m_bytes.size())
        throw std::runtime_error("icon mask past the end of the file");
    const auto *row = reinterpret_cast<const uchar *>(m_bytes.constData()) + start;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}
