#pragma once

class QPrinter;
class QTextDocument;

// Prints a document over the printer's whole page, laid out anew for its resolution,
// with no margins, header or footer of our own. Throws PrintError when the printer
// cannot be opened or reports an error.
namespace DocumentPrinter {

void print(const QTextDocument &document, QPrinter &printer);

} // namespace DocumentPrinter
