#pragma once

// One named document of a store. The content stream holds the document packed with zlib at
// the item's level, or plain under clNone; DataStream unpacks it in place on first use and
// hands the stream out, which stays the item's.

#include "store/CollectionItem.h"
#include "store/CompressionLevel.h"
#include "store/ContentStream.h"
#include "store/DaneEvents.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

class TDane;
class TDaneItems;

class TDaneItem : public TCollectionItem
{
public:
    // Joins `collection` as its last item, under the default name the collection gives.
    explicit TDaneItem(TDaneItems *collection);
    ~TDaneItem() override;

    TCompressionLevel Compression() const { return m_compression; }
    // While the store loads: records the level only. Otherwise repacks the content at the
    // new level (clNone: unpacks it), raising the save and then the load handlers. When that
    // fails, the error leaves and the item keeps its old level, content and FileSize.
    void SetCompression(TCompressionLevel value);

    qint32 Tag() const { return m_tag; }
    void SetTag(qint32 value) { m_tag = value; }

    const QString &Name() const { return m_name; }
    // Letter case is ignored: a change of case alone is not taken; a name another item bears
    // raises Exception "Taka nazwa danych już istnieje".
    void SetName(const QString &value);

    // FileName and FileSize take a value only while the store is loading.
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &value);
    qint32 FileSize() const { return m_fileSize; }
    void SetFileSize(qint32 value);

    // The content's current length, packed or plain; the setter ignores every value.
    qint32 Size() const { return qint32(m_content.size()); }
    void SetSize(qint32) { }
    // Size / FileSize in percent ("100%" for FileSize 0); the setter ignores every value.
    QString Ratio() const;
    void SetRatio(const QString &) { }

    // The document, plain, at position 0. The stream stays the item's.
    QBuffer *DataStream();
    // Replaces the content with the whole of `source` (none: empties it), packed at the level.
    // A source longer than an item holds (ContentLimit) is refused before anything is replaced:
    // ECompressionError "error" when packing, EWriteError when copying plain.
    void LoadFromStream(QIODevice *source);
    // Writes the document, unpacked, at `dest`'s position (none: does nothing).
    void SaveToStream(QIODevice *dest);
    // Copies Tag and the content bytes into another TDaneItem. A plain content copied into a
    // packing item, or a packed one into a plain item, brings its level along, so that the
    // destination can still read it.
    void CopyTo(TPersistent *dest) const override;

    // The persisted "StoredItem" data: a 4-byte length N, then the N content bytes.
    bool HasStoredItem() const { return !m_content.isEmpty(); }
    void WriteStoredItem(QIODevice &stream) const;
    // EReadError "Stream read error" when the stream holds fewer than N + 4 bytes.
    void ReadStoredItem(QIODevice &stream);
    // The same from bytes that outlive the item (the program's embedded form): the content
    // refers to them instead of copying them, and is copied only if it is ever written.
    void ReferToStoredItem(QByteArrayView stored);

    TDane *Store() const;

    const TNotifyEvent &OnCreate() const { return m_onCreate; }
    void SetOnCreate(TNotifyEvent handler) { m_onCreate = std::move(handler); }
    const TNotifyEvent &OnDestroy() const { return m_onDestroy; }
    void SetOnDestroy(TNotifyEvent handler) { m_onDestroy = std::move(handler); }
    const TDaneEvent &OnBeforeLoad() const { return m_onBeforeLoad; }
    void SetOnBeforeLoad(TDaneEvent handler) { m_onBeforeLoad = std::move(handler); }
    const TDaneEvent &OnBeforeSave() const { return m_onBeforeSave; }
    void SetOnBeforeSave(TDaneEvent handler) { m_onBeforeSave = std::move(handler); }
    const TNotifyEvent &OnAfterLoad() const { return m_onAfterLoad; }
    void SetOnAfterLoad(TNotifyEvent handler) { m_onAfterLoad = std::move(handler); }
    const TNotifyEvent &OnAfterSave() const { return m_onAfterSave; }
    void SetOnAfterSave(TNotifyEvent handler) { m_onAfterSave = std::move(handler); }

    QString ClassName() const override { return QStringLiteral("TDaneItem"); }

private:
    bool storeLoading() const;
    void setContent(QByteArray bytes);
    void transcode(TCompressionLevel value);
    void loadFrom(QIODevice *source, QByteArray *own);
    void saveTo(QIODevice *dest, QByteArray *direct);
    void packFrom(QIODevice &source);
    void unpackTo(QIODevice &dest, QByteArray *direct);

    qint32 m_tag = 0;
    QString m_name;
    QString m_fileName;
    qint32 m_fileSize = 0;
    QByteArray m_content;
    ContentStream m_stream; // over m_content
    TCompressionLevel m_compression = clDefault;
    TNotifyEvent m_onCreate;
    TNotifyEvent m_onDestroy;
    TDaneEvent m_onBeforeLoad;
    TDaneEvent m_onBeforeSave;
    TNotifyEvent m_onAfterLoad;
    TNotifyEvent m_onAfterSave;
};
