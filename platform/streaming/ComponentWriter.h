#pragma once

// Writes a component stream, the counterpart of ComponentReader. Integers go in the smallest
// tag that holds them; strings of ASCII only as String (LString beyond 255 bytes), others as
// Utf8String.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

class ComponentWriter
{
public:
    void writeSignature();
    void beginObject(const QString &className, const QString &name);
    // Ends the properties or children of an object, a list or a collection.
    void endList();
    void writePropertyName(const QString &name);

    void writeInteger(qint64 value);
    void writeString(const QString &value);
    void writeIdent(const QString &value);
    void writeBoolean(bool value);
    void writeNil();
    void writeSet(const QStringList &identifiers);
    void writeBinary(QByteArrayView bytes);
    void beginList();
    void beginCollection();
    void beginCollectionItem();

    const QByteArray &data() const { return m_data; }

private:
    void writeTag(quint8 tag);
    void writeShortString(const QString &text, const char *what);
    void writeLittleEndian(quint64 value, int bytes);

    QByteArray m_data;
};
