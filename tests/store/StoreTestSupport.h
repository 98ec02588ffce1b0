#pragma once

// Helpers of the store tests: zlib itself (to check the store's packing from outside), raw
// contents put into an item as the form reader puts them, and a log of an item's handlers.

#include "platform/streaming/LoadingScope.h"
#include "store/Dane.h"
#include "store/RatioText.h"

#include <QBuffer>
#include <QStringList>

#include <stdexcept>
#include <zlib.h>

inline QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline QByteArray zlibCompress(const QByteArray &bytes, int level)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()),
                  level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(qsizetype(size));
    return out;
}

// The whole stream inflated, whatever its length field says.
inline QByteArray zlibInflate(const QByteArray &packed)
{
    z_stream s {};
    if (inflateInit(&s) != Z_OK)
        throw std::runtime_error("inflateInit failed");
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    s.avail_in = uInt(packed.size());
    QByteArray out;
    int result = Z_OK;
    while (result == Z_OK) {
        char chunk[65536];
        s.next_out = reinterpret_cast<Bytef *>(chunk);
        s.avail_out = sizeof chunk;
        result = inflate(&s, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - s.avail_out));
    }
    inflateEnd(&s);
    if (result != Z_STREAM_END)
        throw std::runtime_error("not a whole zlib stream");
    return out;
}

// The packed content the store makes of `document` at a zlib level.
inline QByteArray packedContent(const QByteArray &document, int level)
{
    return zlibCompress(le32(quint32(document.size())) + document, level);
}

// Puts `content` into the item as reading the form does: level and bytes as they stand.
inline void putRawContent(TDaneItem &item, const QByteArray &content, TCompressionLevel level)
{
    const LoadingScope loading({item.Store()});
    item.SetCompression(level);
    QByteArray data = le32(quint32(content.size())) + content;
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    item.ReadStoredItem(stream);
}

// A new item of `store` holding `document`, packed at `level`.
inline TDaneItem *addDocument(TDane &store, const QString &name, const QByteArray &document,
                              TCompressionLevel level = clMax)
{
    TDaneItem *item = store.StoredItems()->Add();
    item->SetName(name);
    item->SetCompression(level);
    QByteArray bytes = document;
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    item->LoadFromStream(&source);
    return item;
}

inline QByteArray contentOf(const TDaneItem &item)
{
    QByteArray data;
    QBuffer stream(&data);
    stream.open(QIODevice::WriteOnly);
    item.WriteStoredItem(stream);
    return data.mid(4);
}

inline QByteArray documentOf(TDaneItem &item)
{
    QBuffer *stream = item.DataStream();
    return stream->readAll();
}

// Records every handler call of an item as "Name" or "Name(stream)", where stream is "given"
// (the stream the test handed in), "temp" (a stream the item made itself) or "none".
class HandlerLog
{
public:
    explicit HandlerLog(TDaneItem &item)
    {
        item.SetOnBeforeLoad([this](TDaneItem *, QIODevice *s) { add("BeforeLoad", s); });
        item.SetOnAfterLoad([this](TDaneItem *) { calls << QStringLiteral("AfterLoad"); });
        item.SetOnBeforeSave([this](TDaneItem *, QIODevice *s) { add("BeforeSave", s); });
        item.SetOnAfterSave([this](TDaneItem *) { calls << QStringLiteral("AfterSave"); });
    }
    QStringList calls;
    const QIODevice *given = nullptr; // the stream the test hands in

private:
    void add(const char *name, QIODevice *stream)
    {
        const char *which = !stream ? "none" : stream == given ? "given" : "temp";
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(name), QLatin1String(which));
    }
};
