/*
 * Decodes a component stream front to back over one shared position in m_bytes. Values are read in
 * two steps, readValueType for the tag and readScalar for the payload; the typed reads join both
 * and check the type. Lists, collections and objects have no stored length, so their ends are
 * found only by reading each element up to a 0 byte, and even skipping must decode what it drops.
 * Callers must therefore consume every part in order: header, properties, 0 byte, children, 0
 * byte.
 */
#include "platform/streaming/ComponentReader.h"

#include "platform/core/Cp1250.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

void ComponentReader::readSignature()
{
    if (m_bytes.bytes(4, "signature \"TPF0\"") != QByteArrayView("TPF0"))
        m_bytes.fail(QStringLiteral("signature \"TPF0\""));
}

void ComponentReader::checkDepth(int depth) const
{
    // Depth counts from 1, so level 64 still passes and 65 fails; this bounds the recursion that a
    // hostile or damaged stream could otherwise drive until the stack runs out.
    if (depth > MaxDepth)
        m_bytes.fail(QStringLiteral("nesting of at most %1 levels").arg(MaxDepth));
}

QString ComponentReader::readShortString(const char *what)
{
    // One length byte, so at most 255 bytes follow; zero gives an empty string, which some callers
    // refuse and readScalar uses as the end of a set.
    const quint8 length = m_bytes.u8(what);
    return Cp1250::decode(m_bytes.bytes(length, what));
}

ObjectHeader ComponentReader::readObjectHeader()
{
    ObjectHeader header;
    // The first byte is only peeked at, since without the 0xF0 prefix it is already the length of
    // the class name. A byte of 0xF3 gives flags 3; bit 2 is set in it, so a tagged integer with
    // the child position comes before the names.
    if ((m_bytes.peekU8("object header") & 0xF0) == 0xF0) {
        header.flags = m_bytes.u8("object flags") & 0x0F;
        if (header.flags & 2)
            header.childPosition = readInteger(QStringLiteral("child position"));
    }
    header.className = readShortString("class name");
    header.name = readShortString("object name");
    return header;
}

bool ComponentReader::endOfList()
{
    // Any other byte is left unread, because it begins the next element: a name's length, a value
    // tag or an object header.
    if (m_bytes.peekU8("property, object or end of list") != 0)
        return false;
    m_bytes.u8("end of list");
    return true;
}

QString ComponentReader::readPropertyName()
{
    const QString name = readShortString("property name");
    if (name.isEmpty())
        m_bytes.fail(QStringLiteral("non-empty property name"));
    return name;
}

ValueType ComponentReader::peekValueType() const
{
    const quint8 tag = m_bytes.peekU8("value tag");
    // The range check comes before the cast, so that later switches see no tag beyond the last
    // known one.
    if (tag > LastValueType)
        m_bytes.fail(QStringLiteral("value tag (0 to %1, found %2)").arg(LastValueType).arg(tag));
    return static_cast<ValueType>(tag);
}

ValueType ComponentReader::readValueType()
{
    const ValueType type = peekValueType();
    m_bytes.u8("value tag");
    return type;
}

static double fromExtended(QByteArrayView bytes)
{
    // 80-bit x87 format: 64-bit mantissa with its integer bit, 15-bit exponent, sign.
    const quint64 mantissa = qFromLittleEndian<quint64>(bytes.data());
    // The value 1.0 has exponent 16383 and mantissa 2^63, so ldexp scales 2^63 by -63 and gives
    // 1.0.
    const int signExponent = qFromLittleEndian<quint16>(bytes.data() + 8);
    const int exponent = signExponent & 0x7FFF;
    const double sign = (signExponent & 0x8000) ? -1.0 : 1.0;
    if (exponent == 0 && mantissa == 0)
        return sign * 0.0;
    // The top exponent marks infinity or NaN; the shift drops the integer bit, so only the
    // fraction bits decide which.
    if (exponent == 0x7FFF)
        return (mantissa << 1) == 0 ? sign * HUGE_VAL : NAN;
    // The cast rounds the 64-bit mantissa to the 53 bits of a double, so the lowest digits can be
    // lost.
    return sign * std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

// The tag must already be consumed, since only the payload is read here; calling this with another
// type than the one found would put every later read out of step.
StreamValue ComponentReader::readScalar(ValueType type)
{
    StreamValue value;
    value.type = type;
    switch (type) {
    case ValueType::Null:
    case ValueType::False:
    case ValueType::True:
    case ValueType::Nil:
        break;
    case ValueType::Int8:
        // The cast to qint8 restores the sign: 0xFF becomes -1, not 255.
        value.integer = static_cast<qint8>(m_bytes.u8("8-bit integer"));
        break;
    case ValueType::Int16:
        value.integer = m_bytes.i16("16-bit integer");
        break;
    case ValueType::Int32:
        value.integer = m_bytes.i32("32-bit integer");
        break;
    case ValueType::Int64:
        value.integer = m_bytes.i64("64-bit integer");
        break;
    case ValueType::Extended:
        value.real = fromExtended(m_bytes.bytes(10, "10-byte extended number"));
        break;
    case ValueType::Single: {
        const quint32 bits = m_bytes.u32("4-byte single number");
        float f;
        // Copies the bit pattern; a plain conversion would turn the bits into a number of their
        // integer value.
        std::memcpy(&f, &bits, sizeof f);
        value.real = f;
        break;
    }
    case ValueType::Date: {
        const auto bits = static_cast<quint64>(m_bytes.i64("8-byte date"));
        std::memcpy(&value.real, &bits, sizeof value.real);
        break;
    }
    case ValueType::Currency:
        value.integer = m_bytes.i64("8-byte currency");
        // Currency is a whole number of ten-thousandths: 12500 gives 1.25. The exact integer is
        // kept beside the rounded real.
        value.real = static_cast<double>(value.integer) / 10000.0;
        break;
    case ValueType::String:
    case ValueType::Ident:
        value.text = readShortString(type == ValueType::String ? "string" : "identifier");
        break;
    case ValueType::LString: {
        const quint32 length = m_bytes.u32("long string length");
        value.text = Cp1250::decode(m_bytes.bytes(length, "long string bytes"));
        break;
    }
    case ValueType::Utf8String: {
        const quint32 length = m_bytes.u32("UTF-8 string length");
        value.text = QString::fromUtf8(m_bytes.bytes(length, "UTF-8 string bytes"));
        break;
    }
    case ValueType::WString: {
        const quint32 units = m_bytes.u32("wide string length");
        // The length counts 16-bit units, hence the doubling, widened first so that it cannot wrap
        // in 32 bits. The bytes are claimed before the resize, so a false length fails without a
        // large allocation.
        const QByteArrayView raw = m_bytes.bytes(qsizetype(units) * 2, "wide string units");
        value.text.resize(units);
        qFromLittleEndian<quint16>(raw.data(), units, value.text.data());
        break;
    }
    case ValueType::Binary: {
        const quint32 length = m_bytes.u32("binary length");
        // Keeps a view into the stream's data, which must outlive the value.
        value.binary = m_bytes.bytes(length, "binary bytes");
        break;
    }
    case ValueType::Set:
        // A set has no count; an empty identifier, a lone 0 byte, ends it.
        for (;;) {
            const QString ident = readShortString("set element");
            if (ident.isEmpty())
                break;
            value.set.append(ident);
        }
        break;
    case ValueType::List:
    case ValueType::Collection:
        m_bytes.fail(QStringLiteral("a single value, not a list"));
    }
    return value;
}

void ComponentReader::skipValueOfType(ValueType type, int depth)
{
    checkDepth(depth);
    if (type == ValueType::List) {
        while (!endOfList())
            skipValueOfType(readValueType(), depth + 1);
    } else if (type == ValueType::Collection) {
        while (nextCollectionItem()) {
            // Items take a level of their own, so values in a collection at depth 1 are checked at
            // depth 3.
            checkDepth(depth + 1);
            while (!endOfList()) {
                readPropertyName();
                skipValueOfType(readValueType(), depth + 2);
            }
        }
    } else {
        readScalar(type);
    }
}

void ComponentReader::skipValue()
{
    // Depth starts at 1 here, whatever the nesting of the caller.
    skipValueOfType(readValueType(), 1);
}

void ComponentReader::skipObjectBody(int depth)
{
    checkDepth(depth);
    // Two loops for two 0 bytes: the first ends the properties, the second the children. Each
    // child's header is read before the recursion, which expects to start behind it.
    while (!endOfList()) {
        readPropertyName();
        skipValueOfType(readValueType(), depth + 1);
    }
    while (!endOfList()) {
        readObjectHeader();
        skipObjectBody(depth + 1);
    }
}

void ComponentReader::skipObjectBody()
{
    skipObjectBody(1);
}

static QString expected(const char *what, const QString &property, ValueType found)
{
    return QStringLiteral("%1 for %2 (found %3)")
        .arg(QLatin1String(what), property, valueTypeName(found));
}

qint64 ComponentReader::readInteger(const QString &property)
{
    const ValueType type = readValueType();
    // Any integer width is accepted; a List or Collection tag is refused inside readScalar.
    const StreamValue value = readScalar(type);
    if (!value.isInteger())
        fail(expected("integer", property, type));
    return value.integer;
}

qint32 ComponentReader::readInt32(const QString &property)
{
    const qint64 value = readInteger(property);
    // Judges the value, not its tag: an Int64 holding 5 passes, while 3000000000 fails instead of
    // wrapping to a negative number.
    if (value < INT32_MIN || value > INT32_MAX)
        fail(QStringLiteral("32-bit integer for %1 (found %2)").arg(property).arg(value));
    return static_cast<qint32>(value);
}

QString ComponentReader::readString(const QString &property)
{
    const ValueType type = readValueType();
    // Checked before readScalar, whose own error for lists would not name the property.
    if (type == ValueType::List || type == ValueType::Collection)
        fail(expected("string", property, type));
    StreamValue value = readScalar(type);
    if (!value.isString())
        fail(expected("string", property, type));
    // The move is explicit because a member of a local is not moved from by itself on return.
    return std::move(value.text);
}

QString ComponentReader::readIdent(const QString &property)
{
    const ValueType type = readValueType();
    if (type != ValueType::Ident)
        fail(expected("identifier", property, type));
    return readScalar(type).text;
}

QByteArrayView ComponentReader::readBinary(const QString &property)
{
    const ValueType type = readValueType();
    if (type != ValueType::Binary)
        fail(expected("binary data", property, type));
    // The view outlives the temporary value, but not the stream's data.
    return readScalar(type).binary;
}

void ComponentReader::readCollectionStart(const QString &property)
{
    const ValueType type = readValueType();
    if (type != ValueType::Collection)
        fail(expected("collection", property, type));
}

// After true, the caller must read the item's properties up to and including their 0 byte before
// calling again; otherwise the next property name would be taken for an item.
bool ComponentReader::nextCollectionItem()
{
    if (endOfList())
        return false;
    ValueType type = readValueType();
    if (type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32) {
        readScalar(type); // the item's order, which only designers use
        type = readValueType();
    }
    if (type != ValueType::List)
        fail(QStringLiteral("collection item (List, found %1)").arg(valueTypeName(type)));
    return true;
}
