#include "printing/PageBreaks.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace {

// A run of lines that overlap one another from top to bottom: the cells of a table row, a
// picture beside text. A page may break only between bands.
struct Band
{
    double top;
    double bottom;
    bool content; // any line with text or a picture, not only empty paragraphs
    bool heading; // every line with content belongs to a heading
};

struct Line
{
    double top;
    double bottom;
    bool content;
    bool heading;
};

std::vector<Line> linesOf(const QTextDocument &document)
{
    std::vector<Line> lines;
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *text = block.layout();
        if (!text || !block.isVisible())
            continue;
        const QRectF placed = layout->blockBoundingRect(block);
        const double offset = placed.top() - text->boundingRect().top();
        const bool content = !block.text().trimmed().isEmpty();
        const bool heading = content && IsHeading(document, block.blockNumber());
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.push_back(
                {offset + line.y(), offset + line.y() + line.height(), content, heading});
        }
    }
    std::sort(lines.begin(), lines.end(),
              [](const Line &a, const Line &b) { return a.top < b.top; });
    return lines;
}

std::vector<Band> bandsOf(const std::vector<Line> &lines)
{
    std::vector<Band> bands;
    for (const Line &line : lines) {
        // A line that starts before the band ends (less a rounding's worth) is part of it.
        if (!bands.empty() && line.top < bands.back().bottom - 0.01) {
            Band &band = bands.back();
            band.bottom = std::max(band.bottom, line.bottom);
            if (line.content) {
                band.heading = (band.content ? band.heading : true) && line.heading;
                band.content = true;
            }
            continue;
        }
        bands.push_back({line.top, line.bottom, line.content, line.content && line.heading});
    }
    return bands;
}

} // namespace

bool IsHeading(const QTextDocument &document, int blockNumber)
{
    const QTextBlock block = document.findBlockByNumber(blockNumber);
    if (!block.isValid() || block.text().trimmed().isEmpty() ||
        block.text().contains(QChar::ObjectReplacementCharacter))
        return false;
    // A table's cells are its rows' text, however bold; a page breaks between its rows.
    if (QTextCursor(block).currentTable())
        return false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.text().trimmed().isEmpty() &&
            fragment.charFormat().fontWeight() < QFont::Bold)
            return false;
    }
    return true;
}

std::vector<PageSlice> BreakIntoPages(const QTextDocument &document, double pageHeight)
{
    const std::vector<Band> bands = bandsOf(linesOf(document));
    const std::size_t count = bands.size();
    std::vector<PageSlice> pages;
    std::size_t next = 0;
    while (true) {
        // A page starts with its first line of content: the space before it stays behind.
        std::size_t start = next;
        while (start < count && !bands[start].content)
            ++start;
        if (start == count)
            break;
        const double top = bands[start].top;
        std::size_t end = start + 1; // a band taller than the page still takes one
        while (end < count && bands[end].bottom - top <= pageHeight)
            ++end;
        auto lastContent = [&](std::size_t before) {
            std::size_t k = before - 1;
            while (k > start && !bands[k].content)
                --k;
            return k;
        };
        if (end < count) {
            // A heading at the page's foot goes on, with the headings right above it, to the
            // next page, unless they fill this one from its top.
            std::size_t k = lastContent(end);
            if (bands[k].heading) {
                while (k > start && (bands[k].heading || !bands[k].content))
                    --k;
                if (!bands[k].heading)
                    end = k + 1;
            }
        }
        pages.push_back({top, bands[lastContent(end)].bottom});
        next = end;
    }
    if (pages.empty())
        pages.push_back({0, 0});
    return pages;
}
