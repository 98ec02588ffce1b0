#pragma once

class QPrinter;
class QTextDocument;

// Prints a document, with no header or footer of our own, on the pages the printer was given
// (its page range, and as many copies as it cannot make itself). Throws PrintError when the
// printer cannot be opened or reports an error.
namespace DocumentPrinter {

// Laid out anew for the printer's resolution over its whole printable area: the page starts
// at the printer's hardware margins, never at the paper's edge.
void print(const QTextDocument &document, QPrinter &printer);

// The document with the lines it has at `lineWidthInches`, as a view of that width shows it,
// scaled so that this width fills the page between ordinary margins (20 mm, or the printer's
// own where they are wider).
void printFitToPageWidth(const QTextDocument &document, QPrinter &printer, double lineWidthInches);

} // namespace DocumentPrinter
