/*
 * Gives a store's item list its default names and its one-column description for design tools. An
 * item enters the list through its own constructor, and its default name is set through
 * SetItemName.
 */
#include "store/DaneItems.h"

#include "store/Dane.h"

namespace {

// Default names fold the ASCII letters only, unit by unit, lengths equal.
bool sameAsciiFolded(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // 'a' (97) becomes 'A' (65); a letter such as 'ł' is compared as it stands.
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

TDaneItems::TDaneItems(TDane *store)
    : m_store(store)
{
}

TDaneItem *TDaneItems::Add()
{
    return new TDaneItem(this);
}

void TDaneItems::SetItemName(TCollectionItem *joining)
{
    auto *item = static_cast<TDaneItem *>(joining);
    // Each other item can block one number at most, so the search ends by Count() + 1. With
    // "DaneItem1" and "DANEITEM3" present the gap is filled: "DaneItem2".
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("DaneItem%1").arg(n);
        bool taken = false;
        for (int i = 0; i < Count() && !taken; ++i) {
            const TDaneItem *other = Items(i);
            taken = other != item && sameAsciiFolded(other->Name(), candidate);
        }
        if (!taken) {
            item->SetName(candidate);
            return;
        }
    }
}

QString TDaneItems::GetNamePath() const
{
    return (m_store ? m_store->Name() : QString()) + QStringLiteral(".StoredItems");
}

QString TDaneItems::GetAttr(int index) const
{
    return index == 0 ? QStringLiteral("Name") : QString();
}

QString TDaneItems::GetItemAttr(int index, int itemIndex) const
{
    return index == 0 ? Items(itemIndex)->Name() : QString();
}
