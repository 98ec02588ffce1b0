#pragma once

// An ordered list of items addressed by 0-based position, owning its items. Subclasses name
// the items that join and may react to changes.

#include "platform/streaming/Persistent.h"

#include <QList>

class TCollectionItem;

class TCollection : public TPersistent
{
public:
    TCollection() = default;
    ~TCollection() override;
    TCollection(const TCollection &) = delete;
    TCollection &operator=(const TCollection &) = delete;

    int Count() const { return int(m_items.size()); }
    // EListError "List index out of bounds (%d)" for a position outside the list.
    TCollectionItem *Items(int index) const;
    // A new item of the collection's item class, joined as the last item.
    virtual TCollectionItem *Add() = 0;
    // Releases every item, from the last to the first.
    void Clear();

    // Change notifications are held back inside an update bracket.
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();

    QString ClassName() const override { return QStringLiteral("TCollection"); }

protected:
    // Gives a joining item its name; it has just been added as the last item.
    virtual void SetItemName(TCollectionItem *item);
    // An item (or, for none, the whole collection) changed.
    virtual void Update(TCollectionItem *item);

private:
    friend class TCollectionItem;
    void insertItem(TCollectionItem *item);
    void removeItem(TCollectionItem *item);
    void changed(TCollectionItem *item);

    QList<TCollectionItem *> m_items;
    int m_updateCount = 0;
};
