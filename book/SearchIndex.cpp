#include "SearchIndex.h"

#include "SearchText.h"

SearchIndex::SearchIndex(int count, Loader loader)
    : m_loader(std::move(loader))
    , m_sheets(std::size_t(std::max(count, 0)))
{
}

const SheetText &SearchIndex::Sheet(int index)
{
    std::optional<SheetText> &sheet = m_sheets.at(std::size_t(index));
    if (!sheet)
        sheet = ReadSheetText(m_loader(index));
    return *sheet;
}

namespace {

// The one matching of the search: a lower-cased (or folded) query in the text lowered alike.
qsizetype nextMatch(const QString &text, const QString &query, qsizetype from)
{
    return text.indexOf(query, from);
}

} // namespace

std::pair<int, int> SearchIndex::FirstIn(int index, const QString &query)
{
    const QString lowered = LowerKeepingLength(Compose(query).text);
    if (lowered.isEmpty())
        return {-1, 0};
    const SheetText &sheet = Sheet(index);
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
    const QString lowered = LowerKeepingLength(Compose(query).text);
    const QString foldedQuery = FoldPolish(lowered);
    const int length = int(lowered.size());
    auto occurrence = [&](const SheetText &sheet, int i, qsizetype at, bool isExact) {
        const auto [position, viewLength] = sheet.ViewRange(int(at), length);
        return Occurrence {i, position, viewLength, isExact};
    };
    for (int i = 0; i < Count(); ++i) {
        const SheetText &sheet = Sheet(i);
        std::vector<int> exactHere;
        for (qsizetype at = nextMatch(sheet.lowered, lowered, 0); at >= 0;
             at = nextMatch(sheet.lowered, lowered, at + 1)) {
            exactHere.push_back(int(at));
            exact.push_back(occurrence(sheet, i, at, true));
        }
        // The exact positions are ascending, so one walk along them tells the new ones.
        auto next = exactHere.begin();
        for (qsizetype at = nextMatch(sheet.folded, foldedQuery, 0); at >= 0;
             at = nextMatch(sheet.folded, foldedQuery, at + 1)) {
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
    qsizetype bytes = qsizetype(sizeof(*this) + m_sheets.capacity() * sizeof(m_sheets[0]));
    for (const std::optional<SheetText> &sheet : m_sheets) {
        if (!sheet)
            continue;
        bytes += (sheet->text.capacity() + sheet->lowered.capacity() + sheet->folded.capacity()) *
            qsizetype(sizeof(QChar));
        bytes += qsizetype(sheet->composedOrigin.capacity() * sizeof(int));
        bytes += sheet->headings.capacity() * qsizetype(sizeof(SheetHeading));
        for (const SheetHeading &heading : sheet->headings)
            bytes += heading.text.capacity() * qsizetype(sizeof(QChar));
    }
    return bytes;
}
