/*
 * Keeps an item's pointer to its collection in step with the collection's list: joinCollection
 * sets both, leaveCollection undoes both, and Index searches the list on each call.
 */
#include "store/CollectionItem.h"

#include "store/Collection.h"
#include "store/DaneErrors.h"

TCollectionItem::~TCollectionItem()
{
    leaveCollection();
}

int TCollectionItem::Index() const
{
    return m_collection ? int(m_collection->m_items.indexOf(this)) : -1;
}

void TCollectionItem::CopyTo(TPersistent *dest) const
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                            .arg(ClassName(), dest ? dest->ClassName() : QStringLiteral("nil")));
}

void TCollectionItem::joinCollection(TCollection *collection)
{
    if (!collection)
        return;
    // Set before insertItem, so that SetItemName already finds the item's collection.
    m_collection = collection;
    try {
        collection->insertItem(this);
    } catch (...) {
        m_collection = nullptr;
        throw;
    }
}

void TCollectionItem::leaveCollection()
{
    if (TCollection *collection = m_collection) {
        // Cleared first, so a second call does nothing: TDaneItem's destructor leaves, then the
        // base destructor calls this again.
        m_collection = nullptr;
        collection->removeItem(this);
    }
}

void TCollectionItem::Changed()
{
    if (m_collection)
        m_collection->changed(this);
}
