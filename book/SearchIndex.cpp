/*
 * Finds a query in the sheets' texts and in their formulas' quantity names and linear texts,
 * keeping what it has read for later searches. A search brings the query to the form the texts are
 * kept in, fills unread slots ahead on several threads where that is allowed, then walks the
 * sheets in index order through Sheet() or Formulas(), which read what is still missing or throw a
 * kept error. Matches gather in an exact and a folded list, joined at the end. The slot and error
 * vectors run parallel, one element a sheet, and only the calling thread changes them.
 */
#include "SearchIndex.h"

#include "SearchText.h"

#include <algorithm>
#include <atomic>
#include <thread>

// The four vectors get their full size here and no method resizes them, so a reference from
// Sheet() or Formulas() stays good while other sheets are read. A negative count makes an empty
// index.
SearchIndex::SearchIndex(int count, Loader loader, FormulaLoader formulas, Loading loading)
    : m_loader(std::move(loader))
    , m_formulaLoader(std::move(formulas))
    , m_loading(loading)
    , m_sheets(std::size_t(std::max(count, 0)))
    , m_readErrors(std::size_t(std::max(count, 0)))
    , m_formulas(std::size_t(std::max(count, 0)))
    , m_formulaErrors(std::size_t(std::max(count, 0)))
{
}

const SheetText &SearchIndex::Sheet(int index)
{
    std::optional<SheetText> &sheet = m_sheets.at(std::size_t(index));
    if (!sheet) {
        // Thrown once, as the loader's own error would be; the next time asks again.
        if (std::exception_ptr error = std::exchange(m_readErrors.at(std::size_t(index)), nullptr))
            std::rethrow_exception(error);
        // If the loader or the reader throws, the slot stays empty and the error goes to the
        // caller, so a later call reads again.
        sheet = ReadSheetText(m_loader(index));
    }
    return *sheet;
}

namespace {

// task(0) ... task(count - 1), on several threads, the caller's among them. Each task keeps its
// own error: none leaves a thread.
void onSeveralThreads(std::size_t count, const std::function<void(std::size_t)> &task)
{
    // Two at least: a single processor loses little by it, and the reading stays the same.
    const std::size_t threads =
        std::min<std::size_t>(count, std::max(2u, std::thread::hardware_concurrency()));
    // Hands out the work: a worker takes the next number until they run out, so no task goes to
    // two threads and a thread with short tasks takes on more of them.
    std::atomic<std::size_t> next {0};
    const auto work = [&] {
        for (std::size_t k; (k = next++) < count;)
            task(k);
    };
    std::vector<std::thread> helpers;
    // Counts from 1 because the caller works too: 8 tasks on 4 processors make three helpers and
    // the caller.
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    // The joins come before the return because the helpers use `work`, `next` and `task` by
    // reference, and because the caller then reads their results without a lock.
    for (std::thread &helper : helpers)
        helper.join();
}

// Each of `kept` not yet read and without a kept error, read by `read` on several threads.
template<typename T, typename Read>
void readUnread(std::vector<std::optional<T>> &kept, std::vector<std::exception_ptr> &errors,
                const Read &read)
{
    std::vector<int> unread;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // A slot with a kept error is passed over, so that Sheet() or Formulas() reports that
        // error before the sheet is read again.
        if (!kept[i] && !errors[i])
            unread.push_back(int(i));
    }
    // A single sheet gains nothing from threads; Sheet() or Formulas() reads it when the search
    // reaches it.
    if (unread.size() < 2)
        return;
    // Sized beforehand, one element a task, so the threads write to separate elements and need no
    // lock.
    std::vector<std::optional<T>> results(unread.size());
    std::vector<std::exception_ptr> failures(unread.size());
    onSeveralThreads(unread.size(), [&](std::size_t k) {
        // An exception leaving a thread's function would end the program, so it is carried back to
        // the calling thread.
        try {
            results[k] = read(unread[k]);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    });
    // All helpers have ended by now. Each slot gets its value and a null error, or stays empty
    // with its error set.
    for (std::size_t k = 0; k < unread.size(); ++k) {
        kept[std::size_t(unread[k])] = std::move(results[k]);
        errors[std::size_t(unread[k])] = failures[k];
    }
}

} // namespace

void SearchIndex::readUnreadSheets()
{
    // With OneAtATime nothing is read ahead, and the search's own calls of Sheet() read the sheets
    // in turn.
    if (m_loading == Loading::Concurrent)
        readUnread(m_sheets, m_readErrors, [this](int i) { return ReadSheetText(m_loader(i)); });
}

void SearchIndex::readUnreadFormulas()
{
    if (m_loading == Loading::Concurrent && m_formulaLoader)
        readUnread(m_formulas, m_formulaErrors,
                   [this](int i) { return wordsOf(m_formulaLoader(i)); });
}

namespace {

// The one matching of the search: a lower-cased (or folded) query in the text lowered alike.
qsizetype nextMatch(const QString &text, const QString &query, qsizetype from)
{
    return text.indexOf(query, from);
}

// A linear text, or a query for one, as the formula search compares it: lower-cased, without
// spaces and multiplication dots, sub- and superscript digits and letters as plain ones.
QString compactFormula(const QString &text)
{
    // Paired by place: the character at an index of `small` becomes the one at that index of
    // `plain`, so both strings must keep the same length and order. "Eₚ = m·g·h" comes out as
    // "ep=mgh".
    static const QString small = QStringLiteral("₀₁₂₃₄₅₆₇₈₉ₐₑₒₓₕₖₗₘₙₚₛₜ⁰¹²³⁴⁵⁶⁷⁸⁹ⁿ⁺⁻₊₋");
    static const QString plain = QStringLiteral("0123456789aeoxhklmnpst0123456789n+-+-");
    QString out;
    out.reserve(text.size());
    for (const QChar c : LowerKeepingLength(text)) {
        if (c.isSpace() || c == u'·' || c == u'⋅' || c == u'*')
            continue;
        const qsizetype at = small.indexOf(c);
        out.append(at >= 0 ? plain.at(at) : c);
    }
    return out;
}

} // namespace

const std::vector<FormulaWords> &SearchIndex::Formulas(int index)
{
    std::optional<std::vector<FormulaWords>> &kept = m_formulas.at(std::size_t(index));
    if (!kept) {
        if (std::exception_ptr error =
                std::exchange(m_formulaErrors.at(std::size_t(index)), nullptr))
            std::rethrow_exception(error);
        // Without a formula loader an empty list is kept, so the sheet simply has no formulas.
        kept = m_formulaLoader ? wordsOf(m_formulaLoader(index)) : std::vector<FormulaWords>();
    }
    return *kept;
}

std::vector<FormulaWords> SearchIndex::wordsOf(const std::vector<Formula> &formulas)
{
    std::vector<FormulaWords> words;
    for (const Formula &formula : formulas) {
        // Filled in the order the fields are declared in; the two name lists start empty and
        // foldedLinear is set from compactLinear just below.
        FormulaWords entry {formula.position,
                            formula.heading,
                            formula.linearText,
                            formula.quantities,
                            {},
                            {},
                            compactFormula(formula.linearText)};
        entry.foldedLinear = FoldPolish(entry.compactLinear);
        // Both name lists grow by one for each quantity, so an index in either is the quantity's
        // index too, which FormulaMatch relies on.
        for (const Quantity &quantity : formula.quantities) {
            entry.loweredNames.append(LowerKeepingLength(quantity.name));
            entry.foldedNames.append(FoldPolish(entry.loweredNames.last()));
        }
        words.push_back(std::move(entry));
    }
    return words;
}

std::vector<FormulaMatch> SearchIndex::FindFormulas(const QString &query)
{
    std::vector<FormulaMatch> exact;
    std::vector<FormulaMatch> folded;
    const QString lowered = LowerKeepingLength(Compose(query.trimmed()).text);
    if (lowered.size() < ShortestFormulaQuery || !m_formulaLoader)
        return exact;
    const QString foldedQuery = FoldPolish(lowered);
    // Compacting can shorten the query below the limit: "a · b" has five characters but becomes
    // "ab". The length is therefore checked again before each look into a linear text; an empty
    // compact query would otherwise match every formula.
    const QString compactQuery = compactFormula(lowered);
    const QString foldedCompact = FoldPolish(compactQuery);
    readUnreadFormulas();
    for (int i = 0; i < Count(); ++i) {
        const std::vector<FormulaWords> &formulas = Formulas(i);
        for (int f = 0; f < int(formulas.size()); ++f) {
            const FormulaWords &words = formulas[std::size_t(f)];
            // Gives the index of the first name that holds the text, or -1.
            const auto named = [&](const QStringList &names, const QString &what) {
                for (int q = 0; q < names.size(); ++q) {
                    if (names[q].contains(what))
                        return q;
                }
                return -1;
            };
            // The order of the four tests sets the result: a name before the linear text, and both
            // exact tests before the folded ones. The first that succeeds ends the chain, so a
            // formula is listed once.
            if (const int q = named(words.loweredNames, lowered); q >= 0) {
                exact.push_back({i, words.position, f, q, true});
            } else if (compactQuery.size() >= ShortestFormulaQuery &&
                       words.compactLinear.contains(compactQuery)) {
                exact.push_back({i, words.position, f, -1, true});
            } else if (const int plain = named(words.foldedNames, foldedQuery); plain >= 0) {
                folded.push_back({i, words.position, f, plain, false});
            } else if (compactQuery.size() >= ShortestFormulaQuery &&
                       words.foldedLinear.contains(foldedCompact)) {
                folded.push_back({i, words.position, f, -1, false});
            }
        }
    }
    exact.insert(exact.end(), folded.begin(), folded.end());
    return exact;
}

std::pair<int, int> SearchIndex::FirstIn(int index, const QString &query)
{
    const QString lowered = LowerKeepingLength(Compose(query).text);
    if (lowered.isEmpty())
        return {-1, 0};
    const SheetText &sheet = Sheet(index);
    // Only the lower-cased text is searched, so a match that needs the diacritics dropped is not
    // found here.
    const qsizetype at = nextMatch(sheet.lowered, lowered, 0);
    if (at < 0)
        return {-1, 0};
    return sheet.ViewRange(int(at), int(lowered.size()));
}

std::vector<Occurrence> SearchIndex::Find(const QString &query)
{
    std::vector<Occurrence> exact;
    std::vector<Occurrence> folded;
    if (query.isEmpty())
        return exact;
    readUnreadSheets();
    const QString lowered = LowerKeepingLength(Compose(query).text);
    const QString foldedQuery = FoldPolish(lowered);
    const int length = int(lowered.size());
    // Folding keeps the length, so one `length` serves both kinds of match. ViewRange turns it
    // into the view's length, which is greater where the sheet holds a letter as a base and a
    // combining mark.
    auto occurrence = [&](const SheetText &sheet, int i, qsizetype at, bool isExact) {
        const auto [position, viewLength] = sheet.ViewRange(int(at), length);
        return Occurrence {i, position, viewLength, isExact};
    };
    for (int i = 0; i < Count(); ++i) {
        const SheetText &sheet = Sheet(i);
        std::vector<int> exactHere;
        // Goes on one character after each match, not after its end, so "aa" is found twice in
        // "aaa", at 0 and 1.
        for (qsizetype at = nextMatch(sheet.lowered, lowered, 0); at >= 0;
             at = nextMatch(sheet.lowered, lowered, at + 1)) {
            exactHere.push_back(int(at));
            exact.push_back(occurrence(sheet, i, at, true));
        }
        // The exact positions are ascending, so one walk along them tells the new ones.
        auto next = exactHere.begin();
        for (qsizetype at = nextMatch(sheet.folded, foldedQuery, 0); at >= 0;
             at = nextMatch(sheet.folded, foldedQuery, at + 1)) {
            // Every exact match turns up again in the folded text and must be dropped here. For
            // "sila" in "siła sila" the exact position is 5 and the folded ones are 0 and 5, so
            // only 0 is added.
            while (next != exactHere.end() && *next < at)
                ++next;
            if (next == exactHere.end() || *next != at)
                folded.push_back(occurrence(sheet, i, at, false));
        }
    }
    exact.insert(exact.end(), folded.begin(), folded.end());
    return exact;
}

qsizetype SearchIndex::MemoryUsed() const
{
    // An estimate from capacities, without the allocator's own overhead. The slots count whether
    // read or not; an unread sheet adds nothing more.
    qsizetype bytes = qsizetype(sizeof(*this) + m_sheets.capacity() * sizeof(m_sheets[0]));
    for (const std::optional<SheetText> &sheet : m_sheets) {
        if (!sheet)
            continue;
        bytes += (sheet->text.capacity() + sheet->lowered.capacity() + sheet->folded.capacity()) *
            qsizetype(sizeof(QChar));
        bytes += qsizetype(sheet->composedOrigin.capacity() * sizeof(int));
        bytes += sheet->headings.capacity() * qsizetype(sizeof(SheetHeading));
        bytes += sheet->superscripts.capacity() * qsizetype(sizeof(std::pair<int, int>));
        for (const SheetHeading &heading : sheet->headings)
            bytes += heading.text.capacity() * qsizetype(sizeof(QChar));
    }
    for (const auto &formulas : m_formulas) {
        if (!formulas)
            continue;
        for (const FormulaWords &words : *formulas) {
            qsizetype chars = words.heading.capacity() + words.linearText.capacity() +
                words.compactLinear.capacity() + words.foldedLinear.capacity();
            for (const Quantity &quantity : words.quantities)
                chars += quantity.symbol.capacity() + quantity.name.capacity() +
                    quantity.unit.capacity() + quantity.constant.capacity();
            for (const QString &name : words.loweredNames + words.foldedNames)
                chars += name.capacity();
            bytes += qsizetype(sizeof(FormulaWords)) + chars * qsizetype(sizeof(QChar));
        }
    }
    return bytes;
}
