#include "PictureReader.h"

#include <QtEndian>

namespace {

constexpr int HeaderBytes = 18;
constexpr uint16_t StretchDib = 0x0f43;
constexpr int StretchDibParameterBytes = 22;
constexpr int DibHeaderBytes = 40;
constexpr int MaxSide = 4096;

// Every read is checked against the data's end.
class Bytes
{
public:
    explicit Bytes(const QByteArray &data)
        : m_data(data)
    {
    }

    uint32_t u16(qsizetype at) const
    {
        need(at, 2);
        return qFromLittleEndian<quint16>(m_data.constData() + at);
    }
    uint32_t u32(qsizetype at) const
    {
        need(at, 4);
        return qFromLittleEndian<quint32>(m_data.constData() + at);
    }
    void need(qsizetype at, qsizetype count) const
    {
        if (at < 0 || count < 0 || at > m_data.size() || count > m_data.size() - at)
            throw PictureError(QStringLiteral("the metafile ends early"));
    }
    const uchar *at(qsizetype offset) const
    {
        return reinterpret_cast<const uchar *>(m_data.constData()) + offset;
    }

private:
    const QByteArray &m_data;
};

QImage readDib(const Bytes &b, qsizetype start, qsizetype end)
{
    if (b.u32(start) != DibHeaderBytes)
        throw PictureError(QStringLiteral("the bitmap header is not 40 bytes"));
    const auto w = qint32(b.u32(start + 4)), h = qint32(b.u32(start + 8));
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
        throw PictureError(QStringLiteral("the bitmap is %1 × %2 pixels").arg(w).arg(h));
    if (b.u16(start + 12) != 1 || b.u16(start + 14) != 24 || b.u32(start + 16) != 0 ||
        b.u32(start + 32) != 0)
        throw PictureError(
            QStringLiteral("the bitmap is not 24-bit, uncompressed, without colours"));
    const qsizetype stride = (qsizetype(w) * 3 + 3) / 4 * 4;
    const qsizetype pixels = start + DibHeaderBytes;
    if (end - pixels < stride * h)
        throw PictureError(QStringLiteral("the bitmap's rows run past its record"));
    b.need(pixels, stride * h);

    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const uchar *row = b.at(pixels + stride * (h - 1 - y));
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return image;
}

} // namespace

QImage PictureReader::readMetafile(const QByteArray &wmf)
{
    const Bytes b(wmf);
    if (b.u16(0) != 1 || b.u16(2) != 9)
        throw PictureError(QStringLiteral("not a memory metafile"));
    // Records step by their own size, so any record before the bitmap is passed over.
    qsizetype at = HeaderBytes;
    while (at < wmf.size()) {
        const qsizetype size = qsizetype(b.u32(at)) * 2;
        const uint32_t function = b.u16(at + 4);
        if (size < 6)
            throw PictureError(QStringLiteral("a metafile record of %1 bytes").arg(size));
        b.need(at, size);
        if (function == 0)
            break;
        if (function == StretchDib) {
            if (size < 6 + StretchDibParameterBytes + DibHeaderBytes)
                throw PictureError(QStringLiteral("the bitmap record is too short"));
            return readDib(b, at + 6 + StretchDibParameterBytes, at + size);
        }
        at += size;
    }
    throw PictureError(QStringLiteral("the metafile holds no bitmap"));
}

QList<QImage> PictureReader::readSheet(const QByteArray &rtf)
{
    QList<QImage> pictures;
    qsizetype from = 0;
    while ((from = rtf.indexOf("{\\pict", from)) >= 0) {
        const qsizetype end = rtf.indexOf('}', from);
        if (end < 0)
            throw PictureError(QStringLiteral("a picture group is not closed"));
        // The control words end at the line break (or space) before the data.
        qsizetype data = from;
        while (data < end && rtf[data] != '\r' && rtf[data] != '\n' && rtf[data] != ' ')
            ++data;
        QByteArray hex;
        for (qsizetype i = data; i < end; ++i) {
            const char c = rtf[i];
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))
                hex += c;
            else if (c != '\r' && c != '\n')
                throw PictureError(QStringLiteral("a picture's data is not hexadecimal"));
        }
        if (hex.size() % 2)
            throw PictureError(QStringLiteral("a picture's data has an odd number of digits"));
        pictures.append(readMetafile(QByteArray::fromHex(hex)));
        from = end;
    }
    return pictures;
}
