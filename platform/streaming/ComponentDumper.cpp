/*
 * Walks a component stream recursively through ComponentReader and prints it as indented text.
 * Walker takes an object as header, properties, then children; value() calls itself for list
 * elements and goes back to properties() for collection items. The reader's position and the
 * output text are shared by reference, so the calls must follow the order of the stream exactly.
 */
#include "platform/streaming/ComponentDumper.h"

#include "platform/streaming/ComponentReader.h"

namespace {

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // Escaping the backslash as well as the quote keeps the output unambiguous; control
        // characters go as hex, so a line feed becomes \x0a and the value stays on one line.
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c.unicode() < 0x20)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out + u'"';
}

QString hex(QByteArrayView bytes)
{
    // A value of 30 bytes prints as its full length, 24 bytes of hex and then the dots.
    const qsizetype shown = qMin<qsizetype>(bytes.size(), ComponentDumper::BinaryShown);
    QString text = QStringLiteral("%1 bytes").arg(bytes.size());
    if (shown > 0)
        text += u' ' + QString::fromLatin1(bytes.first(shown).toByteArray().toHex(' '));
    if (shown < bytes.size())
        text += QStringLiteral(" ...");
    return text;
}

class Walker
{
public:
    Walker(ComponentReader &reader, QString &out)
        : m_reader(reader)
        , m_out(out)
    {
    }

    void object(int depth)
    {
        m_reader.checkDepth(depth);
        const ObjectHeader header = m_reader.readObjectHeader();
        QString line = QStringLiteral("object %1: %2").arg(header.name, header.className);
        if (header.flags != 0)
            line += QStringLiteral(" [flags %1]").arg(header.flags);
        if (header.childPosition >= 0)
            line += QStringLiteral(" [position %1]").arg(header.childPosition);
        put(depth, line);
        properties(depth + 1);
        // properties() has consumed the 0 byte that ends the properties; this loop runs to the
        // second one, which ends the children.
        while (!m_reader.endOfList())
            object(depth + 1);
        put(depth, QStringLiteral("end"));
    }

private:
    void put(int depth, const QString &line)
    {
        // Depth starts at 1, so the root has no indent and depth 3 gets four spaces.
        m_out += QString(2 * (depth - 1), u' ') + line + u'\n';
    }

    void properties(int depth)
    {
        while (!m_reader.endOfList()) {
            const QString name = m_reader.readPropertyName();
            value(depth, name + QStringLiteral(" = "));
        }
    }

    void value(int depth, const QString &prefix)
    {
        m_reader.checkDepth(depth);
        const ValueType type = m_reader.readValueType();
        const QString typeName = valueTypeName(type);
        if (type == ValueType::List) {
            put(depth, prefix + typeName);
            // List elements have no names, hence the empty prefix.
            while (!m_reader.endOfList())
                value(depth + 1, QString());
            put(depth, QStringLiteral("end"));
            return;
        }
        if (type == ValueType::Collection) {
            put(depth, prefix + typeName);
            while (m_reader.nextCollectionItem()) {
                put(depth + 1, QStringLiteral("item"));
                // An item counts as a level: with the collection at depth 3, its items are at 4
                // and their values at 5, as in ComponentReader::skipValueOfType.
                m_reader.checkDepth(depth + 1);
                properties(depth + 2);
                put(depth + 1, QStringLiteral("end"));
            }
            put(depth, QStringLiteral("end"));
            return;
        }
        const StreamValue v = m_reader.readScalar(type);
        QString text;
        if (v.isInteger())
            text = QString::number(v.integer);
        else if (v.isString())
            text = quoted(v.text);
        else if (type == ValueType::Ident)
            text = v.text;
        else if (type == ValueType::Binary)
            text = hex(v.binary);
        else if (type == ValueType::Set)
            text = u'[' + v.set.join(QStringLiteral(", ")) + u']';
        else if (type == ValueType::Extended || type == ValueType::Single ||
                 type == ValueType::Date || type == ValueType::Currency)
            text = QString::number(v.real, 'g', 17);
        // The text stays empty for tags without a payload, such as Nil or True, whose type name
        // says it all; an empty string still shows its quotes.
        put(depth, prefix + typeName + (text.isEmpty() ? QString() : u' ' + text));
    }

    ComponentReader &m_reader;
    QString &m_out;
};

} // namespace

QString ComponentDumper::dump(QByteArrayView stream)
{
    m_text.clear();
    ComponentReader reader(stream);
    reader.readSignature();
    m_text += QStringLiteral("TPF0\n");
    // Walker appends straight to m_text, so the lines finished before an EReadError remain for
    // partialText().
    Walker(reader, m_text).object(1);
    if (!reader.bytes().atEnd())
        m_text +=
            QStringLiteral("(%1 bytes after the root object)\n").arg(reader.bytes().remaining());
    return m_text;
}
