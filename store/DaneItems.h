#pragma once

// The store's list of items. It knows its store, gives every joining item the first free
// default name "DaneItem<n>", and describes itself to design tools by one column, "Name".

#include "store/Collection.h"
#include "store/DaneItem.h"

class TDane;

class TDaneItems : public TCollection
{
public:
    explicit TDaneItems(TDane *store);

    // EListError for a position outside the list.
    TDaneItem *Items(int index) const
    {
        return static_cast<TDaneItem *>(TCollection::Items(index));
    }
    TDaneItem *Add() override;
    TDane *Owner() const { return m_store; }
    // How design tools name the collection: "<store>.StoredItems".
    QString GetNamePath() const;

    int GetAttrCount() const { return 1; }
    QString GetAttr(int index) const;
    QString GetItemAttr(int index, int itemIndex) const;

    QString ClassName() const override { return QStringLiteral("TDaneItems"); }

protected:
    void SetItemName(TCollectionItem *item) override;
    void Update(TCollectionItem *) override { }

private:
    TDane *m_store;
};
