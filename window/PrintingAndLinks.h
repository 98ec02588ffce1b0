#pragma once

// What the sheet hands to the system: the sheet shown, to a printer or a PDF file, and the
// addresses of its links, to the desktop's browser or mail program.

#include <QString>

class QWidget;
class RichTextView;
class Book;

// Ctrl+P and the Print button: the whole document of `sheet` on the default printer, no dialog,
// each page the printer's printable area. With no default printer, or one whose queue takes no
// jobs or refuses this one, the error box says so and offers to save the sheet as a PDF file
// instead, laid out as the print dialog's pages (`fitToPageWidth`). Other errors reach the
// caller.
void PrintSheet(QWidget *window, RichTextView &sheet, const QString &title, bool fitToPageWidth);

// What the fit to the page's width is called, on the window's menu and in the print dialog.
QString FitToPageWidthText();

// The commands below lay out their pages as a printed book (PagePrinting.h): 20 mm margins,
// the title in the header, "strona N z M" in the footer, headings kept with their formulas.
// With `fitToPageWidth` the sheet's lines as the window shows them fill the page's width.

// The platform's print dialog: printer, copies, pages, a PDF file through Qt's own output, and
// the fit to the page's width. `fitToPageWidth` is the choice the dialog starts with, and the
// one made in it once accepted; the Windows print dialog, the system's own, leaves it as it
// is. A PDF file is written whole or not at all, as SaveSheetAsPdf's; a queue that refuses is
// told as in PrintSheet. The job is named after the sheet's title.
// On Windows, where that dialog shows nothing without a printer, the box of PrintSheet offers
// the PDF.
void PrintSheetWithDialog(QWidget *window, RichTextView &sheet, const QString &title,
                          bool &fitToPageWidth);

// "Podgląd wydruku…": the pages the print dialog would print, in Qt's preview, from which
// they may be printed.
void PreviewSheet(QWidget *window, RichTextView &sheet, const QString &title, bool fitToPageWidth);

// "Drukuj wszystkie tematy…": every topic of `store` as one job through the print dialog, a
// title page and the contents first, each topic from a new page.
void PrintBookWithDialog(QWidget *window, const Book &book, bool &fitToPageWidth);

// Asks for a file name and saves the sheet as a PDF file. The file is written whole or not at
// all (PdfSaving.h): on failure PrintError names the file and the reason, and an old file of
// that name stays as it was.
void SaveSheetAsPdf(QWidget *window, RichTextView &sheet, const QString &title,
                    bool fitToPageWidth);

// "Zapisz wszystkie jako PDF…": the whole book as one PDF file, as SaveSheetAsPdf.
void SaveBookAsPdf(QWidget *window, const Book &book, bool fitToPageWidth);

// Opens a link's text if it is a web or mail address (LinkTarget.h); anything else, and what
// the system cannot open, is dropped without a message.
void OpenLink(const QString &urlText);
