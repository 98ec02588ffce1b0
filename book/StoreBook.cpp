/*
 * Gives a Book its titles and documents out of two stores, either lent by the caller or filled
 * from a form and owned by FormBook. Titles are copied at once, while documents are fetched
 * through callbacks when asked for.
 */
#include "StoreBook.h"

#include "store/Dane.h"
#include "store/DaneForm.h"

#include <QBuffer>

QByteArray ItemBytes(TDaneItem &item)
{
    QIODevice *stream = item.DataStream();
    // The store lends its documents as buffers: their bytes are shared, not copied.
    if (auto *buffer = qobject_cast<QBuffer *>(stream))
        return buffer->data();
    return stream->readAll();
}

namespace {

QByteArray itemBytes(TDaneItem *item)
{
    return item ? ItemBytes(*item) : QByteArray();
}

bool itemsUnpackApart(TDane &store)
{
    // One item that does not unpack apart rules out concurrent reading for the whole store.
    for (int i = 0; i < store.StoredItems()->Count(); ++i) {
        if (!UnpacksApart(*store.ItemByIndex(i)))
            return false;
    }
    return true;
}

} // namespace

bool UnpacksApart(const TDaneItem &item)
{
    // A handler is outside code that could touch what other items share, so a single one set is
    // enough to refuse.
    return !item.OnBeforeLoad() && !item.OnAfterLoad() && !item.OnBeforeSave() &&
        !item.OnAfterSave();
}

Book::Source StoreSource(TDane &topics, TDane &about)
{
    Book::Source source;
    const int count = topics.StoredItems()->Count();
    for (int i = 0; i < count; ++i)
        source.titles.append(topics.ItemByIndex(i)->Name());
    // Holds the store by reference, as `about` does below, so both stores must outlive the source
    // and any Book made from it.
    source.document = [&topics](int topic) {
        return itemBytes(topics.ItemByIndex(topic));
    };
    source.documentsConcurrently = itemsUnpackApart(topics);
    source.about = [&about] {
        return itemBytes(about.ItemByName(QStringLiteral("Info")));
    };
    return source;
}

FormBook::FormBook(const QByteArray &form, FormBytes bytes)
    : m_topics(std::make_unique<TDane>())
    , m_about(std::make_unique<TDane>())
{
    // The stores are filled before StoreSource() runs, since it takes the count and titles
    // immediately.
    ReadStoresFromForm(
        form, {{QStringLiteral("Dane"), m_topics.get()}, {QStringLiteral("Dane2"), m_about.get()}},
        bytes);
    m_book = std::make_unique<Book>(StoreSource(*m_topics, *m_about));
}

FormBook::~FormBook() = default;
