/*
 * Items enter and leave the list through private calls made by TCollectionItem, and each such call
 * that succeeds ends in changed(), which reaches Update unless an update bracket is open.
 */
#include "store/Collection.h"

#include "store/CollectionItem.h"
#include "store/DaneErrors.h"

TCollection::~TCollection()
{
    // The subclass part is already gone, so the Update this leads to is the empty one below.
    Clear();
}

TCollectionItem *TCollection::Items(int index) const
{
    if (index < 0 || index >= m_items.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_items[index];
}

void TCollection::Clear()
{
    if (m_items.isEmpty())
        return;
    BeginUpdate();
    while (!m_items.isEmpty())
        delete m_items.last(); // the item leaves the list as it goes
    EndUpdate();
}

void TCollection::EndUpdate()
{
    // Brackets nest: the outermost EndUpdate notifies, and one without a BeginUpdate does nothing.
    if (m_updateCount > 0 && --m_updateCount == 0)
        Update(nullptr);
}

void TCollection::SetItemName(TCollectionItem *) { }

void TCollection::Update(TCollectionItem *) { }

void TCollection::insertItem(TCollectionItem *item)
{
    m_items.append(item);
    try {
        SetItemName(item);
    } catch (...) {
        // If naming throws, the item's construction fails too, and the list would keep a dangling
        // pointer.
        m_items.removeLast();
        throw;
    }
    changed(nullptr);
}

void TCollection::removeItem(TCollectionItem *item)
{
    m_items.removeOne(item);
    changed(nullptr);
}

void TCollection::changed(TCollectionItem *item)
{
    if (m_updateCount == 0)
        Update(item);
}
