/*
 * Reads what a document knows of its pictures from the properties of their character formats, and
 * turns the document into plain text with the pictures' descriptions in place. Encoded image bytes
 * lie in the document as user resources, from which drawDenseAt() makes the images shown for a
 * given pixel ratio. forEachPosition() is the one walk behind both text functions, so they agree
 * on what every position reads as. ReadableText then converts between document positions and text
 * offsets.
 */
#include "platform/richedit/PictureContent.h"

#include "platform/richedit/ImageReading.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/PictureProperties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace PictureContent {

// A picture is either a real image or a placeholder object, and both can carry a description.
bool isPicture(const QTextCharFormat &format)
{
    return format.isImageFormat() || format.objectType() == PicturePlaceholder::ObjectType;
}

QString linearText(const QTextCharFormat &format)
{
    return format.stringProperty(PictureProperty::Description);
}

QString tex(const QTextCharFormat &format)
{
    return format.stringProperty(PictureProperty::TeX);
}

Quantities quantities(const QTextCharFormat &format)
{
    // A format without the property gives a default Quantities.
    return format.property(PictureProperty::Quantities).value<Quantities>();
}

QByteArray encodedBytes(const QTextDocument &document, const QTextCharFormat &format)
{
    const QString name = format.stringProperty(PictureProperty::EncodedName);
    if (name.isEmpty())
        return {};
    // A resource that is missing or holds no bytes comes out as an empty array.
    return document.resource(QTextDocument::UserResource, QUrl(name)).toByteArray();
}

QImage drawnAt(const QTextDocument &document, const QTextImageFormat &format, qreal ratio)
{
    const QByteArray bytes = encodedBytes(document, format);
    if (bytes.isEmpty() || format.width() <= 0 || format.height() <= 0 || ratio <= 0)
        return {};
    QImage source = DecodeImage(bytes);
    if (source.isNull())
        return {};
    // At least one pixel each way, as a tiny picture could round to zero.
    const QSize target(std::max(1, int(std::lround(format.width() * ratio))),
                       std::max(1, int(std::lround(format.height() * ratio))));
    // At ratio 1.5 a picture 100 wide needs 150 pixels: a source of 400 is scaled down to 150 and
    // marked 1.5. A source of 80 by a height that also fits is kept and marked 0.8, so it still
    // counts as 100 wide.
    if (source.width() > target.width() || source.height() > target.height()) {
        source = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        source.setDevicePixelRatio(ratio);
    } else {
        // Not dense enough for `ratio`: drawn as it is, the painter stretches it at most.
        source.setDevicePixelRatio(source.width() / format.width());
    }
    return source;
}

// Walks the chunks and checks their checksums without unpacking any pixels. The size is returned
// just when the walk reaches the end chunk, so data cut short gives an invalid size.
QSize wholePngSize(QByteArrayView bytes)
{
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || QByteArrayView(bytes.data(), 8) != QByteArrayView(Signature, 8))
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    // Does no bounds check: the caller must know that four bytes are there.
    auto big32 = [&](qsizetype at) {
        return quint32(data[at]) << 24 | quint32(data[at + 1]) << 16 | quint32(data[at + 2]) << 8 |
            quint32(data[at + 3]);
    };
    QSize size;
    qsizetype at = 8;
    bool first = true;
    // A chunk has 12 bytes besides its data: length, type and checksum, 4 each.
    while (bytes.size() - at >= 12) {
        const quint32 length = big32(at);
        if (length > quint32(bytes.size() - at - 12))
            return {};
        const QByteArrayView type(bytes.data() + at + 4, 4);
        // The checksum covers the type and the data but not the length field, hence the 4 added.
        const uLong crc = crc32(0, data + at + 4, uInt(length + 4));
        if (crc != big32(at + 8 + qsizetype(length)))
            return {};
        if (first) {
            if (type != "IHDR" || length != 13)
                return {};
            // Capped so that a huge value does not turn negative as an int.
            size = QSize(int(std::min<quint32>(big32(at + 8), INT_MAX)),
                         int(std::min<quint32>(big32(at + 12), INT_MAX)));
            first = false;
        }
        if (type == "IEND")
            return size.isEmpty() ? QSize() : size;
        // The first chunk starts at 8 with 13 bytes of data, so the second is looked for at 33.
        at += 12 + qsizetype(length);
    }
    return {};
}

void drawDenseAt(QTextDocument &document, qreal ratio)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat() || !format.hasProperty(PictureProperty::EncodedName))
                continue;
            const QTextImageFormat image = format.toImageFormat();
            // Made from the encoded bytes each time, not from the image shown before, so going
            // from one ratio to another loses no detail. When it fails, the old resource stays.
            const QImage drawn = drawnAt(document, image, ratio);
            if (!drawn.isNull())
                document.addResource(QTextDocument::ImageResource, QUrl(image.name()), drawn);
        }
    }
}

namespace {

// Calls `each(position, text)` for the readable text of every position in [from, to).
template<typename Each>
void forEachPosition(const QTextDocument &document, int from, int to, Each each)
{
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The first and last fragments may lie partly outside the range.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QString text = fragment.text();
            for (int position = start; position < end; ++position) {
                const QChar c = text.at(position - fragment.position());
                // The text handed over may be longer than one character, or empty when the picture
                // has no description, so offsets and positions drift apart.
                if (c == QChar::ObjectReplacementCharacter && isPicture(format))
                    each(position, linearText(format));
                else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                    each(position, QStringLiteral("\n"));
                else
                    each(position, QString(c));
            }
        }
        // The block's end stands between its text and the next block.
        const int end = block.position() + block.length() - 1;
        // The last block gets no line end, as nothing follows it.
        if (end >= from && end < to && block.next().isValid())
            each(end, QStringLiteral("\n"));
    }
}

} // namespace

QString readableText(const QTextDocument &document, int from, int to)
{
    QString out;
    forEachPosition(document, from, to, [&](int, const QString &text) { out += text; });
    return out;
}

ReadableText readableTextOf(const QTextDocument &document)
{
    ReadableText readable;
    // Qt counts the end of the last block as a character; it is not part of the text.
    const int count = std::max(0, document.characterCount() - 1);
    // One entry more than there are positions, for the end of the text.
    readable.offsetOfPosition.assign(size_t(count) + 1, 0);
    int next = 0;
    // For "a", a picture described as "x^2" and "b", the text is "ax^2b" and the offsets are 0, 1,
    // 4 and 5. An offset is noted before its text is added.
    forEachPosition(document, 0, count, [&](int position, const QString &text) {
        // Positions with no text of their own start where the next one does.
        while (next <= position)
            readable.offsetOfPosition[size_t(next++)] = int(readable.text.size());
        readable.text += text;
    });
    while (next <= count)
        readable.offsetOfPosition[size_t(next++)] = int(readable.text.size());
    return readable;
}

int ReadableText::offsetOf(int position) const
{
    // Clamping needs at least one entry.
    if (offsetOfPosition.empty())
        return 0;
    return offsetOfPosition[size_t(std::clamp(position, 0, int(offsetOfPosition.size()) - 1))];
}

int ReadableText::positionOf(int offset) const
{
    // The last position that starts at or before the offset.
    const auto it = std::upper_bound(offsetOfPosition.begin(), offsetOfPosition.end(), offset);
    return std::max(0, int(it - offsetOfPosition.begin()) - 1);
}

} // namespace PictureContent
