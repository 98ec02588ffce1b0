#pragma once

// The sheet as a PDF file, written whole or not at all: through a temporary file beside the
// target (SaveThroughTemporary), checked (PdfFileCheck), then renamed into place. Shared by
// "Zapisz jako PDF…", the print dialog's output to a file and the command line.

#include <QString>

#include <functional>

class QPrinter;
class RichTextView;

struct PdfSaveResult
{
    bool saved = false;
    QString reason; // why not, for the user; empty when saved
};

// Prints through `print` with `printer` (set to PDF output) into `path`. The printer's output
// file is the temporary one while `print` runs, and `path` again after.
PdfSaveResult PrintToPdfFile(QPrinter &printer, const QString &path,
                             const std::function<void(QPrinter &)> &print);

// The whole sheet into `path`, laid out like the printed page: the default printer's paper
// and printable area, or without one Qt's own page and margins.
PdfSaveResult WriteSheetPdf(RichTextView &sheet, const QString &title, const QString &path);

// "Nie udało się zapisać pliku PDF <path>: <reason>."
QString PdfSaveFailure(const QString &path, const QString &reason);

// Where the save dialog starts: the title as a file name in the documents folder, or where
// that is missing the home folder, or the working folder; always an absolute path.
QString SuggestedPdfPath(const QString &title);
