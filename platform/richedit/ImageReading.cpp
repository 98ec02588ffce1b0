/*
 * Reads images through QImageReader with the format fixed beforehand, either by the caller or from
 * the first bytes of the data. Data with an unknown signature goes to Qt's own detection instead.
 */
#include "platform/richedit/ImageReading.h"

#include <QBuffer>
#include <QImageReader>

void ReadOnlyAsTold(QImageReader &reader)
{
    reader.setAutoDetectImageFormat(false);
}

QImage ReadImageFile(const QString &fileName, const char *format)
{
    QImageReader reader(fileName, format);
    ReadOnlyAsTold(reader);
    return reader.read();
}

namespace {

const char *signatureFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.startsWith("BM"))
        return "bmp";
    return nullptr;
}

} // namespace

QImage DecodeImage(const QByteArray &bytes)
{
    const char *format = signatureFormat(bytes);
    if (!format)
        return QImage::fromData(bytes);
    QByteArray data = bytes;
    // The reader works on a device, so the buffer and its data must live until read() returns.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    ReadOnlyAsTold(reader);
    return reader.read();
}
