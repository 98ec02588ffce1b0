#pragma once

// Every occurrence of a query across the sheets of a store, for the results as you type and
// the next and previous steps. Each sheet is read once, when a search first needs it, through
// a loader that unpacks it from the store.

#include "Formula.h"
#include "SheetText.h"

#include <exception>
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

// A formula found by what its legend or its linear text says rather than by the sheet's text.
struct FormulaMatch
{
    int sheet;
    int position; // of the formula's picture, in the sheet view's character positions
    int formula; // its index among the sheet's formulas (SearchIndex::Formulas)
    int quantity; // the quantity whose name holds the query, or -1: found in the linear text
    bool exact; // false: found only with the Polish diacritics ignored
};

// What the search keeps of a formula: its place, heading and texts, no picture.
struct FormulaWords
{
    int position;
    QString heading;
    QString linearText;
    Quantities quantities;
    QStringList loweredNames; // each quantity's name, lower-cased
    QStringList foldedNames; // and with the diacritics dropped
    QString compactLinear; // the linear text lower-cased without spaces, dots and sub/superscripts
    QString foldedLinear; // and with the diacritics dropped
};

class SearchIndex
{
public:
    // The bytes of sheet `index`; may throw, and is asked again next time.
    using Loader = std::function<QByteArray(int index)>;
    // The formulas of sheet `index` (Book gives them from the same bytes); may throw.
    using FormulaLoader = std::function<std::vector<Formula>(int index)>;

    // The shortest query that looks into the legends and linear texts: one or two letters
    // would name half the book's quantities.
    static constexpr int ShortestFormulaQuery = 3;

    // Whether the loader may be asked for several sheets at once, from other threads.
    enum class Loading { OneAtATime, Concurrent };

    SearchIndex(int count, Loader loader, FormulaLoader formulas = {},
                Loading loading = Loading::OneAtATime);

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

    // The formulas of sheet `index` as the search keeps them, read now if they have not been.
    const std::vector<FormulaWords> &Formulas(int index);
    // Every formula whose quantity's name holds the query, or whose linear text holds it with
    // spaces, multiplication dots and sub- and superscripts disregarded ("mgh" for
    // "Eₚ = m·g·h"), one match a formula: first the exact ones in store and position order, then
    // those found only without the Polish diacritics. Nothing for a query shorter than
    // ShortestFormulaQuery, or without a formula loader.
    std::vector<FormulaMatch> FindFormulas(const QString &query);

    // The bytes the index keeps, for the benchmarks.
    qsizetype MemoryUsed() const;

private:
    // Under Loading::Concurrent, every sheet (or every sheet's formulas) not yet read is read
    // now, on several threads: unpacking the sheets is most of a first search. A sheet whose
    // read failed keeps its error, which Sheet() (or Formulas()) then throws as if it had read
    // it itself.
    void readUnreadSheets();
    void readUnreadFormulas();
    static std::vector<FormulaWords> wordsOf(const std::vector<Formula> &formulas);

    Loader m_loader;
    FormulaLoader m_formulaLoader;
    Loading m_loading;
    std::vector<std::optional<SheetText>> m_sheets;
    std::vector<std::exception_ptr> m_readErrors;
    std::vector<std::optional<std::vector<FormulaWords>>> m_formulas;
    std::vector<std::exception_ptr> m_formulaErrors;
};
