#pragma once

// Reads a component stream: the "TPF0" signature, then objects, each its header, its named
// typed properties up to a 0 byte, and its child objects up to a 0 byte. The reader is generic
// over values; its users decide what each property means. It never reads past the end, never
// allocates more than the bytes that remain, and bounds the nesting of lists and objects.

#include "platform/streaming/ObjectHeader.h"
#include "platform/streaming/ReadError.h"
#include "platform/streaming/StreamValue.h"

class ComponentReader
{
public:
    // Deeper nesting of objects, lists or collections is taken for a malformed stream.
    static constexpr int MaxDepth = 64;

    explicit ComponentReader(QByteArrayView data)
        : m_bytes(data)
    {
    }

    void readSignature();
    ObjectHeader readObjectHeader();
    // At a 0 byte (the end of properties, children, a list or a collection): consumes it.
    bool endOfList();
    QString readPropertyName();

    ValueType readValueType();
    ValueType peekValueType() const;
    // The payload of a value whose tag has just been read; not for List or Collection.
    StreamValue readScalar(ValueType type);
    // A whole value, tag included, lists and collections too, read and dropped.
    void skipValue();
    // The rest of an object after its header: its properties and its children.
    void skipObjectBody();

    // Typed values, tag included; `property` names the value in the error.
    qint64 readInteger(const QString &property);
    qint32 readInt32(const QString &property);
    QString readString(const QString &property);
    QString readIdent(const QString &property);
    QByteArrayView readBinary(const QString &property);

    // A collection's items: after the Collection tag, each item is an optional integer
    // (its order) and a List tag, then the item's properties up to a 0 byte.
    void readCollectionStart(const QString &property);
    bool nextCollectionItem(); // false (and the end consumed) after the last item

    // For walkers of their own: fails when `depth` exceeds MaxDepth.
    void checkDepth(int depth) const;

    StreamBytes &bytes() { return m_bytes; }
    [[noreturn]] void fail(const QString &what) const { m_bytes.fail(what); }

private:
    QString readShortString(const char *what);
    void skipValueOfType(ValueType type, int depth);
    void skipObjectBody(int depth);

    StreamBytes m_bytes;
};
