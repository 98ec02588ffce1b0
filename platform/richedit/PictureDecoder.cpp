/*
 * Turns the data of one picture into an image and reports the picture's own size next to it.
 * Metafiles are drawn straight at the requested size, while DIB, PNG and JPEG data is decoded at
 * its own size and then scaled. The kind picks the path; a kind without one, like data that fails
 * its checks, ends in a PictureError.
 */
#include "platform/richedit/PictureDecoder.h"

#include "platform/richedit/DibDecoder.h"
#include "platform/richedit/ImageReading.h"
#include "platform/richedit/MetafileDecoder.h"
#include "platform/richedit/PictureError.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

QString pictureKindName(PictureKind kind)
{
    // There is no default label, so a compiler can warn when a new kind has no name; a value
    // outside the enum still comes out as "unknown".
    switch (kind) {
    case PictureKind::WindowsMetafile:
        return QStringLiteral("wmf");
    case PictureKind::Dib:
        return QStringLiteral("dib");
    case PictureKind::Png:
        return QStringLiteral("png");
    case PictureKind::Jpeg:
        return QStringLiteral("jpeg");
    case PictureKind::Emf:
        return QStringLiteral("emf");
    case PictureKind::MacPict:
        return QStringLiteral("macpict");
    case PictureKind::OS2Metafile:
        return QStringLiteral("os2metafile");
    case PictureKind::DeviceBitmap:
        return QStringLiteral("ddb");
    case PictureKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

namespace {

QImage scaledTo(const QImage &image, QSize size)
{
    // A size is empty when either side is zero or less, so 0 x 50 keeps the picture as it is.
    if (size.isEmpty() || size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage readEncoded(std::span<const uint8_t> data, const char *format, const ReaderLimits &limits)
{
    // The array borrows the caller's data instead of copying it, so it must not outlive this call;
    // the image returned holds its own pixels.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data.data()),
                                               qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    ReadOnlyAsTold(reader);
    // Qt's own cap is in whole megabytes: at least one, however low the limit.
    reader.setAllocationLimit(
        int(std::max<int64_t>(1, limits.maxPicturePixels * 4 / (1024 * 1024))));
    // The size is asked for before read(), so an oversized picture is refused before its pixels
    // are decoded. The product is taken in 64 bits, so it cannot overflow whatever the side limit
    // is.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > limits.maxPictureSide ||
        size.height() > limits.maxPictureSide ||
        qint64(size.width()) * size.height() > limits.maxPicturePixels)
        throw PictureError(QStringLiteral("%1 picture of unreadable or absurd size").arg(format));
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(QStringLiteral("%1 picture: %2").arg(format, reader.errorString()));
    return image;
}

} // namespace

DecodedPicture PictureDecoder::decode(PictureKind kind, std::span<const uint8_t> data, QSize size,
                                      const ReaderLimits &limits)
{
    DecodedPicture result;
    switch (kind) {
    case PictureKind::WindowsMetafile: {
        const MetafileDecoder metafile(data, limits);
        result.sourceSize = metafile.sourceSize();
        // The size is settled before drawing, because a metafile is rendered once at its final
        // size and not scaled afterwards.
        if (size.isEmpty())
            size = result.sourceSize;
        result.image = metafile.render(size);
        if (result.image.isNull())
            throw PictureError(QStringLiteral("metafile draws nothing"));
        return result;
    }
    case PictureKind::Dib: {
        const QImage image = DibDecoder::decode(data, nullptr, limits);
        result.sourceSize = image.size();
        result.image = scaledTo(image, size);
        return result;
    }
    case PictureKind::Png:
    case PictureKind::Jpeg: {
        const QImage image = readEncoded(data, kind == PictureKind::Png ? "PNG" : "JPEG", limits);
        result.sourceSize = image.size();
        result.image = scaledTo(image, size);
        return result;
    }
    default:
        throw PictureError(
            QStringLiteral("%1 pictures are not supported").arg(pictureKindName(kind)));
    }
}
