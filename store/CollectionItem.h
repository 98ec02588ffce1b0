#pragma once

// An item of a TCollection. A subclass calls joinCollection() at the start of its own
// construction, once its fields exist, so that the collection can name it; it leaves the
// collection on destruction.

#include "platform/streaming/Persistent.h"

class TCollection;

class TCollectionItem : public TPersistent
{
public:
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem &) = delete;
    TCollectionItem &operator=(const TCollectionItem &) = delete;

    TCollection *Collection() const { return m_collection; }
    // Position in the collection, -1 when in none.
    int Index() const;

    // Copies this item into `dest`; the base knows no copy and raises EConvertError.
    virtual void CopyTo(TPersistent *dest) const;

    QString ClassName() const override { return QStringLiteral("TCollectionItem"); }

protected:
    TCollectionItem() = default;
    void joinCollection(TCollection *collection);
    void leaveCollection();
    // Reports a change of this item to its collection.
    void Changed();

private:
    TCollection *m_collection = nullptr;
};
