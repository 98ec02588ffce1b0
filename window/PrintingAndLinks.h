#pragma once

// What the sheet hands to the system: the sheet shown, to a printer or a PDF file, and the
// addresses of its links, to the desktop's browser or mail program.

#include <QString>

class QWidget;
class RichTextView;

// Ctrl+P and the Print button: the whole document of `sheet` on the default printer, no dialog,
// each page the printer's printable area. With no default printer, or one whose queue takes no
// jobs or refuses this one, the error box says so and offers to save the sheet as a PDF file
// instead. Other errors reach the caller.
void PrintSheet(QWidget *window, RichTextView &sheet, const QString &title);

// The platform's print dialog: printer, copies, pages, a PDF file through Qt's own output, and
// "Dopasuj do szerokości strony", the sheet as shown scaled to the page's width.
// `fitToPageWidth` is the choice the dialog starts with, and the one made in it once accepted;
// the Windows print dialog, the system's own, leaves it as it is. A PDF file is written whole or
// not at all, as SaveSheetAsPdf's; a queue that refuses is told as in PrintSheet.
void PrintSheetWithDialog(QWidget *window, RichTextView &sheet, const QString &title,
                          bool &fitToPageWidth);

// Asks for a file name and saves the sheet as a PDF file laid out like the printed page: the
// default printer's paper and printable area, or without one Qt's own page and margins. The
// file is written whole or not at all (PdfSaving.h): on failure PrintError names the file and
// the reason, and an old file of that name stays as it was.
void SaveSheetAsPdf(QWidget *window, RichTextView &sheet, const QString &title);

// Opens a link's text if it is a web or mail address (LinkTarget.h); anything else, and what
// the system cannot open, is dropped without a message.
void OpenLink(const QString &urlText);
