#pragma once

// The document store: an ordered collection of named documents, found by position or by
// name, with the totals of their packed and plain lengths. IsLoading (from TComponent) is
// true while the store is read from the form resource (DaneForm.h).

#include "platform/streaming/Component.h"
#include "store/CompressionLevel.h"
#include "store/DaneErrors.h"
#include "store/DaneItem.h"
#include "store/DaneItems.h"

#include <memory>

class TDane : public TComponent
{
public:
    TDane();
    explicit TDane(const QString &name);
    ~TDane() override;

    // Sum of the items' FileSize; the setter ignores every value.
    qint32 OriginalSize() const;
    void SetOriginalSize(qint32) { }
    // Size / OriginalSize in percent ("100%" for OriginalSize 0); the setter ignores values.
    QString Ratio() const;
    void SetRatio(const QString &) { }
    // Sum of the items' Size; the setter ignores every value.
    qint32 Size() const;
    void SetSize(qint32) { }

    TDaneItems *StoredItems() const { return m_items.get(); }
    // Replaces the items with copies of another collection's items (CopyTo); anything but a
    // collection raises EConvertError "Cannot assign a %s to a %s".
    void SetStoredItems(const TPersistent *source);

    // None for a position at or past the end; EListError for a negative one.
    TDaneItem *ItemByIndex(int index) const;
    // The first item whose name equals `name`, letter case ignored; none if there is none.
    TDaneItem *ItemByName(const QString &name) const;

    QString ClassName() const override { return QStringLiteral("TDane"); }

private:
    std::unique_ptr<TDaneItems> m_items;
};
