/*
 * Totals, searches and replaces the documents of a store, all through its TDaneItems. OriginalSize
 * and Size walk the items anew on each call, and Ratio is built from the two. Their loops end when
 * ItemByIndex gives null past the last item.
 */
#include "store/Dane.h"

#include "store/RatioText.h"

TDane::TDane()
    : m_items(std::make_unique<TDaneItems>(this))
{
}

TDane::TDane(const QString &name)
    : TComponent(name)
    , m_items(std::make_unique<TDaneItems>(this))
{
}

TDane::~TDane() = default;

qint32 TDane::OriginalSize() const
{
    // Two items of 2147483647 bytes sum to 4294967294, which is returned as -2.
    quint32 sum = 0; // a 32-bit sum, wrapping as such
    for (int i = 0; ItemByIndex(i); ++i)
        sum += quint32(ItemByIndex(i)->FileSize());
    return qint32(sum);
}

qint32 TDane::Size() const
{
    quint32 sum = 0;
    for (int i = 0; ItemByIndex(i); ++i)
        sum += quint32(ItemByIndex(i)->Size());
    return qint32(sum);
}

QString TDane::Ratio() const
{
    return RatioText(Size(), OriginalSize());
}

void TDane::SetStoredItems(const TPersistent *source)
{
    const auto *other = dynamic_cast<const TCollection *>(source);
    if (!other)
        throw EConvertError(
            QStringLiteral("Cannot assign a %1 to a %2")
                .arg(source ? source->ClassName() : QStringLiteral("nil"), m_items->ClassName()));
    if (other == m_items.get())
        return; // clearing first would lose the very items to be copied
    m_items->BeginUpdate();
    try {
        // From here on an error leaves the store with the copies made so far; the old items are
        // gone.
        m_items->Clear();
        for (int i = 0; i < other->Count(); ++i)
            other->Items(i)->CopyTo(m_items->Add());
    } catch (...) {
        // Without this the count would stay above zero and hold back every later notification.
        m_items->EndUpdate();
        throw;
    }
    m_items->EndUpdate();
}

TDaneItem *TDane::ItemByIndex(int index) const
{
    // A negative index goes on to Items, which raises EListError.
    if (index >= m_items->Count())
        return nullptr;
    return m_items->Items(index);
}

TDaneItem *TDane::ItemByName(const QString &name) const
{
    for (int i = 0; i < m_items->Count(); ++i) {
        TDaneItem *item = m_items->Items(i);
        if (QString::compare(item->Name(), name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}
