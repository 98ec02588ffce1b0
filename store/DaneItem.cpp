#include "store/DaneItem.h"

#include "platform/streaming/ReadError.h"
#include "platform/streaming/WriteError.h"
#include "store/ContentLimit.h"
#include "store/Dane.h"
#include "store/DaneErrors.h"
#include "store/DaneItems.h"
#include "store/RatioText.h"
#include "store/ZlibDeflater.h"
#include "store/ZlibInflater.h"

#include <algorithm>

namespace {

constexpr qint64 CopyChunk = 64 * 1024;

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void readError()
{
    throw EReadError(QStringLiteral("Stream read error"));
}

[[noreturn]] void writeError()
{
    throw EWriteError(QStringLiteral("Stream write error"));
}

// A document too long for an item: packing refuses it as zlib's failure does, a plain copy as
// a content stream that cannot take it.
[[noreturn]] void refuseLength(qint64 length, TCompressionLevel level)
{
    if (level != clNone)
        throw ECompressionError(QStringLiteral("error"));
    throw EWriteError(QStringLiteral("a document of %1 bytes is longer than an item holds (%2)")
                          .arg(length)
                          .arg(ContentLimit::maxLength()));
}

void writeAll(QIODevice &dest, QByteArrayView bytes)
{
    if (!bytes.isEmpty() && dest.write(bytes.data(), bytes.size()) != bytes.size())
        writeError();
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

TDaneItem::TDaneItem(TDaneItems *collection)
{
    m_stream.setBuffer(&m_content);
    m_stream.open(QIODevice::ReadWrite);
    joinCollection(collection);
    if (m_onCreate)
        m_onCreate(this);
}

TDaneItem::~TDaneItem()
{
    m_stream.close();
    m_content = QByteArray();
    leaveCollection();
    if (m_onDestroy) {
        try {
            m_onDestroy(this);
        } catch (...) {
            // A destructor cannot pass the error on; the item goes in any case.
        }
    }
}

TDane *TDaneItem::Store() const
{
    const auto *items = static_cast<const TDaneItems *>(Collection());
    return items ? items->Owner() : nullptr;
}

bool TDaneItem::storeLoading() const
{
    const TDane *store = Store();
    return store && store->IsLoading();
}

void TDaneItem::SetName(const QString &value)
{
    if (sameName(value, m_name))
        return;
    if (const TCollection *items = Collection()) {
        for (int i = 0; i < items->Count(); ++i) {
            const auto *other = static_cast<const TDaneItem *>(items->Items(i));
            if (other != this && sameName(value, other->m_name))
                throw Exception(QStringLiteral("Taka nazwa danych już istnieje"));
        }
    }
    m_name = value;
    Changed();
}

void TDaneItem::SetFileName(const QString &value)
{
    if (storeLoading())
        m_fileName = value;
}

void TDaneItem::SetFileSize(qint32 value)
{
    if (storeLoading())
        m_fileSize = value;
}

QString TDaneItem::Ratio() const
{
    return RatioText(Size(), m_fileSize);
}

void TDaneItem::setContent(QByteArray bytes)
{
    m_content = std::move(bytes);
    m_stream.seek(m_content.size());
}

void TDaneItem::SetCompression(TCompressionLevel value)
{
    if (storeLoading()) {
        m_compression = value;
        return;
    }
    transcode(value);
}

void TDaneItem::transcode(TCompressionLevel value)
{
    if (value == m_compression)
        return;
    QByteArray document;
    QBuffer temporary(&document);
    temporary.open(QIODevice::ReadWrite);
    saveTo(&temporary, &document);
    // Stored only now: a failed unpacking leaves level and content as they were. A packing
    // that fails part-way gives them back too; the old content is shared, not copied.
    const TCompressionLevel previousLevel = m_compression;
    const QByteArray previousContent = m_content;
    const qint32 previousFileSize = m_fileSize;
    m_compression = value;
    try {
        loadFrom(&temporary, &document);
    } catch (...) {
        m_compression = previousLevel;
        m_fileSize = previousFileSize;
        setContent(previousContent);
        throw;
    }
}

QBuffer *TDaneItem::DataStream()
{
    // Unpacked even while the store loads, so the stream always holds the document.
    transcode(clNone);
    m_stream.seek(0);
    return &m_stream;
}

void TDaneItem::LoadFromStream(QIODevice *source)
{
    if (source == &m_stream) {
        // Loading the item from its own stream: emptying the content must not lose it.
        QByteArray own = m_content;
        QBuffer copy(&own);
        copy.open(QIODevice::ReadOnly);
        loadFrom(&copy, nullptr);
        return;
    }
    loadFrom(source, nullptr);
}

// `own`, when given, holds the bytes of `source`, a temporary of the item's own: a plain copy
// takes them over instead of copying them.
void TDaneItem::loadFrom(QIODevice *source, QByteArray *own)
{
    const qint64 length = source ? source->size() : 0;
    // Refused before the content is emptied, so the item keeps what it holds.
    if (length > ContentLimit::maxLength())
        refuseLength(length, m_compression);
    setContent(QByteArray());
    if (length == 0)
        return;
    if (!source->seek(0))
        readError();
    if (m_onBeforeLoad)
        m_onBeforeLoad(this, source);
    if (m_compression != clNone) {
        try {
            packFrom(*source);
        } catch (...) {
            // An empty content agrees with every level.
            setContent(QByteArray());
            throw;
        }
    } else {
        // Sized again: the load handler may have changed the source.
        const qint64 size = source->size();
        if (size > ContentLimit::maxLength())
            refuseLength(size, clNone);
        if (own) {
            setContent(std::move(*own));
        } else {
            if (!source->seek(0))
                readError();
            QByteArray bytes = source->read(size);
            if (bytes.size() != size)
                readError();
            setContent(std::move(bytes));
        }
    }
    if (m_onAfterLoad)
        m_onAfterLoad(this);
}

void TDaneItem::packFrom(QIODevice &source)
{
    const qint64 length = source.size();
    if (length > ContentLimit::maxLength())
        refuseLength(length, m_compression);
    ZlibDeflater deflater(zlibLevel(m_compression), m_stream, ContentLimit::maxLength());
    deflater.write(littleEndian32(quint32(length)));
    // From the source's position: a load handler may have moved it.
    char chunk[CopyChunk];
    for (qint64 left = length; left > 0;) {
        const qint64 got = source.read(chunk, qMin(left, CopyChunk));
        if (got <= 0)
            readError();
        deflater.write(QByteArrayView(chunk, got));
        left -= got;
    }
    deflater.finish();
    m_fileSize = qint32(length);
}

void TDaneItem::SaveToStream(QIODevice *dest)
{
    if (dest == &m_stream) {
        // Writing the document into its own stream: unpack first, then append.
        const qint64 position = m_stream.pos();
        QByteArray document;
        QBuffer temporary(&document);
        temporary.open(QIODevice::ReadWrite);
        saveTo(&temporary, &document);
        m_stream.seek(position);
        writeAll(m_stream, document);
        return;
    }
    saveTo(dest, nullptr);
}

void TDaneItem::saveTo(QIODevice *dest, QByteArray *direct)
{
    if (!dest)
        return;
    m_stream.seek(0);
    if (m_onBeforeSave)
        m_onBeforeSave(this, dest);
    if (m_compression != clNone && !m_content.isEmpty()) {
        // Straight into the temporary's bytes when a handler has not written into it.
        unpackTo(*dest, direct && direct->isEmpty() && dest->pos() == 0 ? direct : nullptr);
    } else if (direct && direct->isEmpty() && dest->pos() == 0) {
        // The temporary shares the plain bytes instead of copying them.
        *direct = m_content;
        dest->seek(direct->size());
    } else {
        writeAll(*dest, m_content);
    }
    if (m_onAfterSave)
        m_onAfterSave(this);
}

void TDaneItem::unpackTo(QIODevice &dest, QByteArray *direct)
{
    ZlibInflater inflater(m_content);
    char lengthField[4];
    inflater.readExactly(lengthField, 4);
    qint32 length = 0;
    for (int i = 3; i >= 0; --i)
        length = qint32((quint32(length) << 8) | quint8(lengthField[i]));
    // A length the packed bytes cannot possibly inflate to is refused before anything is
    // allocated for it.
    if (length < 0 || length > ContentLimit::maxLength() ||
        length > ZlibInflater::maxInflatedSize(m_content.size()))
        throw EDecompressionError(QStringLiteral("error"));
    if (direct) {
        // The claimed length is believed only as far as a usual packing ratio makes it
        // plausible; beyond that the document grows as its bytes actually arrive. Sized
        // exactly from the start, where resize() would round up.
        const qint64 plausible = ZlibInflater::plausibleInflatedSize(m_content.size());
        *direct = QByteArray(qMin<qint64>(length, plausible), Qt::Uninitialized);
        qint64 filled = 0;
        while (filled < length) {
            if (filled == direct->size())
                direct->resize(qMin<qint64>(length, 2 * filled));
            const qsizetype got = inflater.read(direct->data() + filled, direct->size() - filled);
            if (got == 0)
                throw EDecompressionError(QStringLiteral("error"));
            filled += got;
        }
        dest.seek(length);
    } else {
        char chunk[CopyChunk];
        for (qint64 left = length; left > 0;) {
            const qsizetype got = inflater.read(chunk, qMin(left, CopyChunk));
            if (got == 0)
                throw EDecompressionError(QStringLiteral("error"));
            writeAll(dest, QByteArrayView(chunk, got));
            left -= got;
        }
    }
    // Inflated bytes past the document are dropped, but the stream must end soundly.
    inflater.finish();
}

void TDaneItem::CopyTo(TPersistent *dest) const
{
    auto *item = dynamic_cast<TDaneItem *>(dest);
    if (!item)
        throw EConvertError(
            QStringLiteral("Cannot assign a %1 to a %2")
                .arg(ClassName(), dest ? dest->ClassName() : QStringLiteral("nil")));
    if (item == this)
        return;
    item->m_tag = m_tag;
    item->setContent(m_content);
    if (!m_content.isEmpty() && (m_compression == clNone) != (item->m_compression == clNone))
        item->m_compression = m_compression;
}

void TDaneItem::WriteStoredItem(QIODevice &stream) const
{
    writeAll(stream, littleEndian32(quint32(m_content.size())));
    writeAll(stream, m_content);
}

namespace {

quint32 storedLength(QByteArrayView count)
{
    if (count.size() != 4)
        readError();
    quint32 length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | quint8(count[i]);
    return length;
}

} // namespace

void TDaneItem::ReadStoredItem(QIODevice &stream)
{
    setContent(QByteArray());
    const quint32 length = storedLength(stream.read(4));
    // Checked before anything is allocated for it.
    if (length > ContentLimit::maxLength() || length > stream.bytesAvailable())
        readError();
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (stream.read(bytes.data(), length) != qint64(length))
        readError();
    setContent(std::move(bytes));
}

void TDaneItem::ReferToStoredItem(QByteArrayView stored)
{
    setContent(QByteArray());
    const quint32 length = storedLength(stored.first(std::min<qsizetype>(4, stored.size())));
    if (length > ContentLimit::maxLength() || qsizetype(length) > stored.size() - 4)
        readError();
    setContent(QByteArray::fromRawData(stored.data() + 4, qsizetype(length)));
}
