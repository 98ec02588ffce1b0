#pragma once

// Every occurrence of a query across the sheets of a store, for the results as you type and
// the next and previous steps. Each sheet is read once, when a search first needs it, through
// a loader that unpacks it from the store.

#include "SheetText.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct Occurrence
{
    int sheet; // the sheet's index in the store
    int position; // in the sheet view's character positions
    int length;
    bool exact; // false: found only with the Polish diacritics ignored
};

class SearchIndex
{
public:
    // The bytes of sheet `index`; may throw, and is asked again next time.
    using Loader = std::function<QByteArray(int index)>;

    SearchIndex(int count, Loader loader);

    int Count() const { return int(m_sheets.size()); }
    // The sheet's text, read now if it has not been yet.
    const SheetText &Sheet(int index);
    bool IsRead(int index) const { return m_sheets.at(std::size_t(index)).has_value(); }

    // Every occurrence, overlapping ones included: first those that match ignoring case only,
    // in store order and then position order; then those found only by also ignoring Polish
    // diacritics, in the same order. An empty query finds nothing.
    std::vector<Occurrence> Find(const QString &query);
    // The first occurrence in sheet `index` that matches ignoring case only, as its position
    // and length in the view's characters, or {-1, 0}: the step-by-step search's match, by the
    // same matching as Find (the query composed as the text is). An empty query occurs nowhere.
    std::pair<int, int> FirstIn(int index, const QString &query);

    // The bytes the index keeps, for the benchmarks.
    qsizetype MemoryUsed() const;

private:
    Loader m_loader;
    std::vector<std::optional<SheetText>> m_sheets;
};
