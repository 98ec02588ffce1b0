#pragma once

// Where a laid-out document breaks into pages, as a printed formula book breaks it: only
// between lines, never through a picture or a table row, and never right after a heading,
// which goes on to the next page with what follows it.

#include <vector>

class QTextDocument;

struct PageSlice
{
    double top = 0; // the first line's top, in the document's layout units
    double bottom = 0; // the last line's bottom
};

// A heading: a paragraph of bold text only, no picture, outside a table. The sheets' headings and
// sub-headings are such paragraphs, their formulas pictures and their other lines plain text.
bool IsHeading(const QTextDocument &document, int blockNumber);

// The document, laid out without pages of its own (QTextDocument::setTextWidth), cut into pages
// of `pageHeight` layout units. A single line or picture taller than a page gets a page of its
// own. An empty document has one empty page.
std::vector<PageSlice> BreakIntoPages(const QTextDocument &document, double pageHeight);
