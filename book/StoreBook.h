#pragma once

// The one adapter from the form's two stores to the book: the topics are the items of the
// topic store in store order, the about sheet is the item "Info" of the second store. The
// stores stay as they are; the book borrows their documents, unpacked in place on first use.

#include "Book.h"

class TDane;

// Both stores must outlive the book's use of the source.
Book::Source StoreSource(TDane &topics, TDane &about);
