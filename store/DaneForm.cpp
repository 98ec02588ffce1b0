/*
 * Reads stores out of a component stream and writes them into one. ReadStoresFromForm puts the
 * stores into the loading state, checks the root and hands each child with a known name to
 * readStore, which passes each new item to readItem. WriteStoresForm goes the same way through
 * writeStore and writeItem. An object's body is two lists, properties and then children, each with
 * its own end mark, so both directions must handle both lists in that order, even when one is
 * empty.
 */
#include "store/DaneForm.h"

#include "platform/streaming/ComponentReader.h"
#include "platform/streaming/ComponentWriter.h"
#include "platform/streaming/LoadingScope.h"
#include "store/Dane.h"

#include <QBuffer>

namespace {

// Shared by both directions: the reader refuses a root of another class or name, and the writer
// gives its root this pair.
const QString RootClass = QStringLiteral("TMenuGL");
const QString RootName = QStringLiteral("MenuGL");
const QString StoreClass = QStringLiteral("TDane");

const QStringList HandlerNames = {QStringLiteral("OnCreate"),     QStringLiteral("OnDestroy"),
                                  QStringLiteral("OnBeforeLoad"), QStringLiteral("OnBeforeSave"),
                                  QStringLiteral("OnAfterLoad"),  QStringLiteral("OnAfterSave")};

// Handlers are bound in code; the form has no table of methods to bind a persisted handler
// name to, so only an unset handler (nil) is taken.
void readHandler(ComponentReader &reader, const QString &property)
{
    // The value must be read even when it is nil, or the next property name would be looked for in
    // the wrong place.
    const ValueType type = reader.readValueType();
    if (type == ValueType::Nil)
        return;
    // Read just for the error message; a value that is no identifier is reported with an empty
    // method name.
    const QString method = type == ValueType::Ident ? reader.readScalar(type).text : QString();
    reader.fail(
        QStringLiteral("unset handler for %1 (no method \"%2\" to bind)").arg(property, method));
}

void readItem(ComponentReader &reader, TDaneItem &item, FormBytes bytes)
{
    // Properties are applied in the order they come, and one that is absent leaves the new item's
    // own value.
    while (!reader.endOfList()) {
        const QString name = reader.readPropertyName();
        if (HandlerNames.contains(name)) {
            readHandler(reader, name);
        } else if (name == QLatin1String("Compression")) {
            const QString ident = reader.readIdent(name);
            const auto level = compressionLevelFromName(ident);
            if (!level)
                reader.fail(QStringLiteral("compression level for %1 (found %2)").arg(name, ident));
            // Reached with a level only, since fail ends the reading. As the store is loading, the
            // setter just records the level; otherwise it would repack content that is stored as
            // it should be kept.
            item.SetCompression(*level);
        } else if (name == QLatin1String("Tag")) {
            item.SetTag(reader.readInt32(name));
        } else if (name == QLatin1String("Name")) {
            // A name another item of the store already has, letter case ignored, raises here and
            // ends the reading.
            item.SetName(reader.readString(name));
        } else if (name == QLatin1String("FileName")) {
            item.SetFileName(reader.readString(name));
        } else if (name == QLatin1String("FileSize")) {
            // Like the file name, this is taken only because the store is loading; at other times
            // the setter does nothing.
            item.SetFileSize(reader.readInt32(name));
        } else if (name == QLatin1String("Size")) {
            item.SetSize(reader.readInt32(name));
        } else if (name == QLatin1String("Ratio")) {
            item.SetRatio(reader.readString(name));
        } else if (name == QLatin1String("StoredItem")) {
            // The value is a 4-byte little-endian length followed by that many content bytes, so 5
            // bytes of content take 9.
            const QByteArrayView data = reader.readBinary(name);
            if (bytes == FormBytes::Lasting) {
                // The item points into the form's bytes from now on, so the form must outlive it
                // and stay unchanged.
                item.ReferToStoredItem(data);
            } else {
                // Wraps the bytes without copying; the copy is made by ReadStoredItem, and the
                // item owns it.
                QByteArray raw = QByteArray::fromRawData(data.data(), data.size());
                QBuffer stream(&raw);
                stream.open(QIODevice::ReadOnly);
                item.ReadStoredItem(stream);
            }
        } else {
            reader.fail(QStringLiteral("property of TDaneItem (found %1)").arg(name));
        }
    }
}

void readStore(ComponentReader &reader, TDane &store, FormBytes bytes)
{
    while (!reader.endOfList()) {
        const QString name = reader.readPropertyName();
        if (name == QLatin1String("OriginalSize")) {
            // The store ignores this total, as it does the other two, and adds up its items
            // instead. Reading it still moves the reader on and checks its type.
            store.SetOriginalSize(reader.readInt32(name));
        } else if (name == QLatin1String("Ratio")) {
            store.SetRatio(reader.readString(name));
        } else if (name == QLatin1String("Size")) {
            store.SetSize(reader.readInt32(name));
        } else if (name == QLatin1String("Left") || name == QLatin1String("Top")) {
            reader.readInt32(name); // the designer's position, of no use here
        } else if (name == QLatin1String("StoredItems")) {
            reader.readCollectionStart(name);
            TDaneItems &items = *store.StoredItems();
            // The record replaces what the store held, so reading the same form twice does not
            // double the items.
            items.Clear();
            while (reader.nextCollectionItem())
                readItem(reader, *items.Add(), bytes);
        } else {
            reader.fail(QStringLiteral("property of TDane (found %1)").arg(name));
        }
    }
    // A store has no children; any there are passed over.
    while (!reader.endOfList()) {
        // The header has to be consumed first, because skipObjectBody starts at the properties.
        reader.readObjectHeader();
        reader.skipObjectBody();
    }
}

void writeItem(ComponentWriter &writer, const TDaneItem &item)
{
    writer.beginCollectionItem();
    // Left out at the default level; readItem then leaves the level a new item starts with.
    if (item.Compression() != clDefault) {
        writer.writePropertyName(QStringLiteral("Compression"));
        writer.writeIdent(compressionLevelName(item.Compression()));
    }
    writer.writePropertyName(QStringLiteral("Tag"));
    writer.writeInteger(item.Tag());
    if (!item.Name().isEmpty()) {
        writer.writePropertyName(QStringLiteral("Name"));
        writer.writeString(item.Name());
    }
    if (!item.FileName().isEmpty()) {
        writer.writePropertyName(QStringLiteral("FileName"));
        writer.writeString(item.FileName());
    }
    writer.writePropertyName(QStringLiteral("FileSize"));
    writer.writeInteger(item.FileSize());
    writer.writePropertyName(QStringLiteral("Size"));
    writer.writeInteger(item.Size());
    writer.writePropertyName(QStringLiteral("Ratio"));
    writer.writeString(item.Ratio());
    // The value is gathered in memory first, because writeBinary takes it whole.
    if (item.HasStoredItem()) {
        QByteArray data;
        QBuffer stream(&data);
        stream.open(QIODevice::WriteOnly);
        item.WriteStoredItem(stream);
        writer.writePropertyName(QStringLiteral("StoredItem"));
        writer.writeBinary(data);
    }
    writer.endList();
}

void writeStore(ComponentWriter &writer, const QString &name, const TDane &store, int position)
{
    writer.beginObject(StoreClass, name);
    writer.writePropertyName(QStringLiteral("OriginalSize"));
    // Computed from the items at this moment.
    writer.writeInteger(store.OriginalSize());
    writer.writePropertyName(QStringLiteral("Ratio"));
    writer.writeString(store.Ratio());
    writer.writePropertyName(QStringLiteral("Size"));
    writer.writeInteger(store.Size());
    writer.writePropertyName(QStringLiteral("StoredItems"));
    writer.beginCollection();
    for (int i = 0; store.ItemByIndex(i); ++i)
        writeItem(writer, *store.ItemByIndex(i));
    writer.endList();
    // Where a designer would show the component: side by side along the window's top.
    writer.writePropertyName(QStringLiteral("Left"));
    // The first store written gets 16, the third 16 + 32 * 2 = 80.
    writer.writeInteger(16 + 32 * position);
    writer.writePropertyName(QStringLiteral("Top"));
    writer.writeInteger(16);
    writer.endList(); // properties
    writer.endList(); // children
}

} // namespace

void ReadStoresFromForm(const QByteArray &form, const QHash<QString, TDane *> &stores,
                        FormBytes bytes)
{
    // A store without a record in the form is marked too, but keeps its items.
    QList<TComponent *> marked;
    for (TDane *store : stores)
        marked.append(store);
    // Lasts until the function is left, by return or by error. It must be in place before the
    // first record, since the items' setters choose by it whether to take a persisted value.
    const LoadingScope loading(marked);

    ComponentReader reader(form);
    reader.readSignature();
    const ObjectHeader root = reader.readObjectHeader();
    if (root.className != RootClass || root.name != RootName)
        reader.fail(QStringLiteral("root object %1: %2 (found %3: %4)")
                        .arg(RootName, RootClass, root.name, root.className));
    // The window's own properties belong to the window.
    while (!reader.endOfList()) {
        // The name alone is read and dropped; its value follows and has to be skipped as well.
        reader.readPropertyName();
        reader.skipValue();
    }
    while (!reader.endOfList()) {
        const ObjectHeader child = reader.readObjectHeader();
        // Null for a name that was not asked for, and also for one given with a null store; both
        // are passed over.
        TDane *store = stores.value(child.name);
        if (!store) {
            // Skips properties and children alike, which brings the reader to the next sibling.
            reader.skipObjectBody();
            continue;
        }
        // Checked after the name, so objects of other classes are an error only under a store's
        // name.
        if (child.className != StoreClass)
            reader.fail(QStringLiteral("object %1 of class %2 (found %3)")
                            .arg(child.name, StoreClass, child.className));
        readStore(reader, *store, bytes);
    }
}

QByteArray WriteStoresForm(const QList<QPair<QString, const TDane *>> &stores)
{
    ComponentWriter writer;
    writer.writeSignature();
    writer.beginObject(RootClass, RootName);
    writer.endList(); // the root's own properties: none kept here
    // Counts the stores written, not the entries: with a null store between two others, the two
    // get Left 16 and 48.
    int position = 0;
    for (const auto &[name, store] : stores)
        if (store)
            writeStore(writer, name, *store, position++);
    // Closes the root's children, the list ReadStoresFromForm walks for the stores.
    writer.endList();
    return writer.data();
}
