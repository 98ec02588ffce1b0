/*
 * Appends the parts of a component stream to m_data in the order of the calls; it keeps no record
 * of open objects or lists, so balance is up to the caller. An object is beginObject, pairs of
 * writePropertyName and one value, endList, the child objects, and a second endList. Values put
 * their type tag first, then the payload in the form ComponentReader::readScalar expects.
 */
#include "platform/streaming/ComponentWriter.h"

#include "platform/streaming/ValueType.h"
#include "platform/streaming/WriteError.h"

#include <limits>

void ComponentWriter::writeTag(quint8 tag)
{
    m_data.append(char(tag));
}

void ComponentWriter::writeLittleEndian(quint64 value, int bytes)
{
    // Lowest byte first: 0x1234 in two bytes gives 34 12. Negative values arrive in two's
    // complement, so -2 in one byte gives FE.
    for (int i = 0; i < bytes; ++i)
        m_data.append(char((value >> (8 * i)) & 0xFF));
}

// Names, identifiers and short strings: one length byte, then ASCII bytes.
void ComponentWriter::writeShortString(const QString &text, const char *what)
{
    const QByteArray bytes = text.toLatin1();
    bool ascii = true;
    // Tests the original text, because toLatin1 replaces what it cannot hold and would hide the
    // loss. The check comes before the appends, so a refused string leaves no bytes of its own.
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii || bytes.size() > 255)
        throw EWriteError(QStringLiteral("%1 \"%2\" is not ASCII of at most 255 characters")
                              .arg(QLatin1String(what), text));
    m_data.append(char(bytes.size()));
    m_data.append(bytes);
}

void ComponentWriter::writeSignature()
{
    m_data.append("TPF0", 4);
}

// Writes no flags byte, so readObjectHeader leaves flags at 0 and the child position at -1.
void ComponentWriter::beginObject(const QString &className, const QString &name)
{
    writeShortString(className, "class name");
    writeShortString(name, "object name");
}

void ComponentWriter::endList()
{
    writeTag(0);
}

void ComponentWriter::writePropertyName(const QString &name)
{
    // An empty name would be a lone 0 byte, which the reader takes for the end of the properties.
    if (name.isEmpty())
        throw EWriteError(QStringLiteral("empty property name"));
    writeShortString(name, "property name");
}

void ComponentWriter::writeInteger(qint64 value)
{
    // The ranges are signed, as the reader restores the sign: 127 fits Int8, but 128 goes as
    // Int16, since its single byte 80 would come back as -128.
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
        writeTag(quint8(ValueType::Int8));
        writeLittleEndian(quint64(value), 1);
    } else if (value >= std::numeric_limits<qint16>::min() &&
               value <= std::numeric_limits<qint16>::max()) {
        writeTag(quint8(ValueType::Int16));
        writeLittleEndian(quint64(value), 2);
    } else if (value >= std::numeric_limits<qint32>::min() &&
               value <= std::numeric_limits<qint32>::max()) {
        writeTag(quint8(ValueType::Int32));
        writeLittleEndian(quint64(value), 4);
    } else {
        writeTag(quint8(ValueType::Int64));
        writeLittleEndian(quint64(value), 8);
    }
}

void ComponentWriter::writeString(const QString &value)
{
    bool ascii = true;
    for (const QChar c : value)
        ascii = ascii && c.unicode() < 0x80;
    // ASCII bytes are the same in code page 1250, which the reader applies to String and LString;
    // other text goes as UTF-8 to survive whole.
    if (ascii) {
        const QByteArray bytes = value.toLatin1();
        // The short form has one length byte. 300 characters take LString with the length 2C 01 00
        // 00; an empty value is a String of length 0.
        if (bytes.size() <= 255) {
            writeTag(quint8(ValueType::String));
            m_data.append(char(bytes.size()));
        } else {
            writeTag(quint8(ValueType::LString));
            writeLittleEndian(quint64(bytes.size()), 4);
        }
        m_data.append(bytes);
    } else {
        const QByteArray bytes = value.toUtf8();
        writeTag(quint8(ValueType::Utf8String));
        // The length counts encoded bytes, not characters: one accented letter can count as 2.
        writeLittleEndian(quint64(bytes.size()), 4);
        m_data.append(bytes);
    }
}

void ComponentWriter::writeIdent(const QString &value)
{
    writeTag(quint8(ValueType::Ident));
    writeShortString(value, "identifier");
}

void ComponentWriter::writeBoolean(bool value)
{
    // The tag is the whole value; no payload follows.
    writeTag(quint8(value ? ValueType::True : ValueType::False));
}

void ComponentWriter::writeNil()
{
    writeTag(quint8(ValueType::Nil));
}

void ComponentWriter::writeSet(const QStringList &identifiers)
{
    writeTag(quint8(ValueType::Set));
    for (const QString &ident : identifiers) {
        // An empty element would read back as the end of the set and leave the rest to be misread
        // as properties.
        if (ident.isEmpty())
            throw EWriteError(QStringLiteral("empty set element"));
        writeShortString(ident, "set element");
    }
    m_data.append(char(0));
}

void ComponentWriter::writeBinary(QByteArrayView bytes)
{
    // Checked before the tag is written, so a refused value leaves m_data unchanged.
    if (bytes.size() > std::numeric_limits<qint32>::max())
        throw EWriteError(QStringLiteral("binary value of %1 bytes").arg(bytes.size()));
    writeTag(quint8(ValueType::Binary));
    writeLittleEndian(quint64(bytes.size()), 4);
    m_data.append(bytes);
}

void ComponentWriter::beginList()
{
    writeTag(quint8(ValueType::List));
}

// Each item needs its own endList, and the collection one more after the last item.
void ComponentWriter::beginCollection()
{
    writeTag(quint8(ValueType::Collection));
}

void ComponentWriter::beginCollectionItem()
{
    // The optional order integer is left out; nextCollectionItem accepts the List tag alone.
    writeTag(quint8(ValueType::List));
}
