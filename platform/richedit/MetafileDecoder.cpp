/*
 * Reads the bitmaps out of a Windows metafile and draws them again at any size. The constructor
 * walks the records, keeping the current window mapping, and hands each bitmap record to
 * readBitmap(), which stores the image with its source, its target and the window in force.
 * render() later maps those targets to pixels, so the metafile's bytes are not needed once the
 * constructor is done.
 */
#include "platform/richedit/MetafileDecoder.h"

#include "platform/richedit/DibDecoder.h"
#include "platform/richedit/PictureError.h"

#include <QPainter>
#include <QtEndian>

#include <cmath>

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr uint16_t MetaEof = 0x0000;
constexpr uint16_t MetaSetWindowOrg = 0x020B;
constexpr uint16_t MetaSetWindowExt = 0x020C;
constexpr uint16_t MetaStretchDib = 0x0F43;
constexpr uint16_t MetaDibStretchBlt = 0x0B41;
constexpr uint16_t MetaDibBitBlt = 0x0940;

} // namespace

MetafileDecoder::MetafileDecoder(std::span<const uint8_t> data, const ReaderLimits &limits)
    : m_limits(limits)
{
    PictureBytes r(data);
    const char *const header = "metafile header";
    // The size is tested first because the key is read straight from the data, without the checked
    // reader. The placeable header takes 22 bytes, and the standard one follows it.
    if (data.size() >= 4 && qFromLittleEndian<quint32>(data.data()) == PlaceableKey)
        r.skip(22, header);
    const uint16_t type = r.u16(header);
    const uint16_t headerWords = r.u16(header);
    const uint16_t version = r.u16(header);
    r.u32(header); // size in words
    r.u16(header); // objects
    r.u32(header); // largest record
    r.u16(header); // unused
    // The header length is given in 16-bit words: 9 words are the 18 bytes just read.
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        throw PictureError(QStringLiteral("not a metafile header"));

    QRect window(0, 0, 0, 0);
    // Tells a missing extent from one that was set, as the window rectangle starts out empty
    // either way.
    bool windowExtentSet = false;
    // A record needs at least 6 bytes, 4 for its size and 2 for its function. A shorter tail ends
    // the loop, so the end record may be missing.
    while (r.remaining() >= 6) {
        const uint32_t words = r.u32("metafile record");
        const uint16_t function = r.u16("metafile record");
        if (function == MetaEof)
            break;
        // The size counts 16-bit words and includes those 6 bytes: 5 words leave 4 bytes of
        // parameters, and fewer than 3 words cannot be. The sum is done in 64 bits, as doubling a
        // large count would overflow 32.
        if (words < 3 || uint64_t(words) * 2 - 6 > uint64_t(r.remaining()))
            throw PictureError(QStringLiteral("metafile record of %1 words at byte %2")
                                   .arg(words)
                                   .arg(r.position() - 6));
        const auto parameters = r.span(qsizetype(words) * 2 - 6, "metafile record");
        PictureBytes p(parameters);
        // A window record too short for its point is stepped over like an unknown one.
        const bool hasPoint = p.remaining() >= 4;
        switch (function) {
        case MetaSetWindowOrg:
            if (hasPoint) {
                // The vertical value is stored before the horizontal one. Moving the corner keeps
                // the size, and setting the size keeps the corner, so the two window records may
                // come in either order.
                const int y = p.i16("window origin");
                const int x = p.i16("window origin");
                window.moveTopLeft(QPoint(x, y));
            }
            break;
        case MetaSetWindowExt:
            if (hasPoint) {
                const int y = p.i16("window extent");
                const int x = p.i16("window extent");
                window.setSize(QSize(x, y));
                windowExtentSet = true;
            }
            break;
        case MetaStretchDib:
        case MetaDibStretchBlt:
        case MetaDibBitBlt:
            // An empty rectangle tells render() that no extent was set before this bitmap.
            readBitmap(function, parameters, windowExtentSet ? window : QRect());
            break;
        default:
            break; // drawing the sheets do not use: stepped over by its size
        }
    }
}

void MetafileDecoder::readBitmap(uint16_t function, std::span<const uint8_t> parameters,
                                 const QRect &window)
{
    // Bitmaps past the limit are left out without an error, and those already read are kept.
    if (m_bitmaps.size() >= m_limits.maxMetafileBitmaps)
        return;
    // Parameters are stored last first.
    PictureBytes p(parameters);
    const char *const record = "metafile bitmap record";
    p.u32(record); // raster operation: every bitmap is copied
    if (function == MetaStretchDib)
        p.u16(record); // colour usage
    // BitBlt copies at the target's size; the stretching records name a source size of their own.
    const bool stretches = function != MetaDibBitBlt;
    // The order of these reads is the layout of the record. The bitmap starts after 22 bytes for
    // StretchDIB, 20 for DIBStretchBlt and 16 for DIBBitBlt.
    int srcHeight = stretches ? p.i16(record) : 0;
    int srcWidth = stretches ? p.i16(record) : 0;
    const int srcY = p.i16(record);
    const int srcX = p.i16(record);
    const int dstHeight = p.i16(record);
    const int dstWidth = p.i16(record);
    const int dstY = p.i16(record);
    const int dstX = p.i16(record);
    if (!stretches) {
        srcWidth = dstWidth;
        srcHeight = dstHeight;
    }
    if (p.remaining() == 0)
        return; // a pattern fill without a bitmap: nothing to show
    Bitmap bitmap;
    bitmap.image = DibDecoder::decode(p.rest(), nullptr, m_limits);
    // A source rectangle outside the bitmap is clipped to it.
    bitmap.source = QRect(srcX, srcY, srcWidth, srcHeight).normalized() & bitmap.image.rect();
    // Kept with its signs, as render() reads a negative width or height as mirroring.
    bitmap.target = QRect(dstX, dstY, dstWidth, dstHeight);
    bitmap.window = window;
    // Nothing of the source lies inside the bitmap.
    if (bitmap.source.isEmpty())
        return;
    m_bitmaps.append(bitmap);
}

QSize MetafileDecoder::sourceSize() const
{
    return m_bitmaps.isEmpty() ? QSize() : m_bitmaps.first().image.size();
}

QImage MetafileDecoder::render(QSize size) const
{
    if (size.isEmpty())
        return {};
    auto mapped = [&](const Bitmap &b) {
        // Without a window extent the bitmaps' own bounds are the window.
        QRect window = b.window;
        // The bounds are joined over all bitmaps, so they keep their places relative to each
        // other.
        if (window.width() == 0 || window.height() == 0) {
            window = QRect();
            for (const Bitmap &other : m_bitmaps)
                window |= other.target.normalized();
        }
        // The extent may be negative, but the scale must not be; the 1 avoids a division by zero
        // when the bounds are empty too.
        const double sx = double(size.width()) / std::abs(window.width() ? window.width() : 1);
        const double sy = double(size.height()) / std::abs(window.height() ? window.height() : 1);
        const QRect t = b.target.normalized();
        // Edges are rounded, not sizes, so bitmaps that touch in logical units touch in pixels.
        // With a window 1000 wide from 0 and a picture of 200 pixels, a target at 100 with width
        // 500 runs from 20 to 120. QRect's corner is inclusive, hence the 1 taken off below, which
        // gives 100 pixels.
        const int x0 = int(std::lround((t.left() - window.left()) * sx));
        const int y0 = int(std::lround((t.top() - window.top()) * sy));
        const int x1 = int(std::lround((t.left() + t.width() - window.left()) * sx));
        const int y1 = int(std::lround((t.top() + t.height() - window.top()) * sy));
        return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
    };

    // The common case, one bitmap filling the whole picture: just scale it.
    if (m_bitmaps.size() == 1) {
        const Bitmap &b = m_bitmaps.first();
        if (mapped(b) == QRect(QPoint(0, 0), size)) {
            // Cropping makes a copy, so it is done just when the source is a part of the bitmap.
            const QImage source = b.source == b.image.rect() ? b.image : b.image.copy(b.source);
            return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw PictureError(QStringLiteral("no memory for the picture"));
    // A new QImage holds undefined pixels; places no bitmap covers must come out transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const Bitmap &b : m_bitmaps) {
        const QRect place = mapped(b);
        // Tested before scaling, since a small window can blow a target up to a size that would
        // take huge amounts of memory.
        if (place.isEmpty() || !place.intersects(image.rect()) ||
            place.width() > m_limits.maxPictureSide || place.height() > m_limits.maxPictureSide)
            continue;
        QImage part = b.image.copy(b.source);
        // The mapped place is normalized, so mirroring has to be read from the target's own signs.
        const bool flipX = b.target.width() < 0;
        const bool flipY = b.target.height() < 0;
        if (flipX || flipY)
            part = part.mirrored(flipX, flipY);
        painter.drawImage(
            place.topLeft(),
            part.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}
