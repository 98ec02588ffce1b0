/*
 * Reads a binary form back through ComponentReader and flattens it into plain lists that tests can
 * compare. parseForm walks the root object and its children in stream order and hands each child's
 * body to readProperties, which calls itself for the items of a collection. namesOf and find then
 * work on the resulting lists. A structure that differs from the expected one is reported as a
 * non-fatal failure, and parsing goes on.
 */
#pragma once

// A form resource taken apart by the generic reader, to check what the writer put there:
// each store's properties in order with their types, and its items' properties.

#include "platform/streaming/ComponentReader.h"

#include <QStringList>

#include <gtest/gtest.h>

struct Property
{
    QString name;
    StreamValue value;
};
struct StoreRecord
{
    QString name;
    QList<Property> properties; // the collection itself appears with type Collection
    QList<QList<Property>> items;
};

// `items` must not be null where a collection can occur. Item bodies are read with nullptr, so
// they may hold scalars only. Items of several collections in one store end up in the same list.
inline QList<Property> readProperties(ComponentReader &reader, QList<QList<Property>> *items)
{
    QList<Property> properties;
    while (!reader.endOfList()) {
        const QString name = reader.readPropertyName();
        const ValueType type = reader.readValueType();
        if (type == ValueType::Collection) {
            StreamValue collection;
            collection.type = type;
            properties.append({name, collection});
            while (reader.nextCollectionItem())
                items->append(readProperties(reader, nullptr));
        } else {
            properties.append({name, reader.readScalar(type)});
        }
    }
    return properties;
}

inline QList<StoreRecord> parseForm(const QByteArray &form)
{
    ComponentReader reader(form);
    reader.readSignature();
    const ObjectHeader root = reader.readObjectHeader();
    EXPECT_EQ(root.className, QStringLiteral("TMenuGL"));
    EXPECT_EQ(root.name, QStringLiteral("MenuGL"));
    // The root has no properties. This call also takes the end mark of its empty property list, so
    // the loop below starts at the child objects.
    EXPECT_TRUE(reader.endOfList());
    QList<StoreRecord> stores;
    while (!reader.endOfList()) {
        const ObjectHeader header = reader.readObjectHeader();
        EXPECT_EQ(header.className, QStringLiteral("TDane"));
        StoreRecord record {header.name, {}, {}};
        record.properties = readProperties(reader, &record.items);
        // A store has no children; the end mark of its empty child list must be taken before the
        // next header can be read.
        EXPECT_TRUE(reader.endOfList());
        stores.append(record);
    }
    EXPECT_TRUE(reader.bytes().atEnd());
    return stores;
}

inline QStringList namesOf(const QList<Property> &properties)
{
    QStringList names;
    for (const Property &p : properties)
        names << p.name;
    return names;
}

// Gives the first match or nullptr. The pointer leads into the caller's list and lasts only as
// long as that list stays unchanged.
inline const Property *find(const QList<Property> &properties, const char *name)
{
    for (const Property &p : properties)
        if (p.name == QLatin1String(name))
            return &p;
    return nullptr;
}
