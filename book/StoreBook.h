#pragma once

// The one adapter from the form's two stores to the book: the topics are the items of the
// topic store in store order, the about sheet is the item "Info" of the second store. The
// stores stay as they are; the book borrows their documents, unpacked in place on first use.

#include "Book.h"
#include "store/DaneForm.h"

#include <QByteArray>

#include <memory>

class TDane;
class TDaneItem;

// An item without load or save handlers unpacks itself alone, into its own content, so it may
// be unpacked on any thread while nothing else uses it; handlers would run on that thread.
bool UnpacksApart(const TDaneItem &item);

// An item's document, unpacked: the store's own bytes, shared, not copied. Throws what
// unpacking throws.
QByteArray ItemBytes(TDaneItem &item);

// Both stores must outlive the book's use of the source. The topics are unpacked on several
// threads at once for a search over all of them, unless an item has load or save handlers.
Book::Source StoreSource(TDane &topics, TDane &about);

// The book of a form resource on its own, for a program without its window (the command
// line's PDF): the form's two stores read as the window reads them, and the book over them.
class FormBook
{
public:
    // Throws what reading the form throws. Lasting: the form's bytes outlive the book, and its
    // items refer to them instead of copying them.
    explicit FormBook(const QByteArray &form, FormBytes bytes = FormBytes::Copied);
    ~FormBook();
    FormBook(const FormBook &) = delete;
    FormBook &operator=(const FormBook &) = delete;

    Book &TheBook() { return *m_book; }

private:
    std::unique_ptr<TDane> m_topics;
    std::unique_ptr<TDane> m_about;
    std::unique_ptr<Book> m_book;
};
