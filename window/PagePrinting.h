#pragma once

// The window's side of the book's page layout (printing/BookPrinter.h): the topic shown, or
// every topic of the store, onto a printer, a preview or a PDF file. The quick print (Ctrl+P,
// the Print button) keeps its own path (PrintingAndLinks.h) and never comes here.

#include "PdfSaving.h"

#include <QString>
#include <QTextDocument>

#include <memory>
#include <vector>

class QPrinter;
class RichTextView;
class Book;

// The whole book's title: the PDF's document title and the print job's name.
QString BookTitle();

// A document to print, with the title its pages carry.
struct TopicToPrint
{
    QString title;
    std::unique_ptr<QTextDocument> document;
};
using TopicsToPrint = std::vector<TopicToPrint>;

// The sheet the view shows.
TopicsToPrint SheetToPrint(const RichTextView &sheet, const QString &title);
// Every topic of the book in store order, or only `topic` (0 and up), read from its
// document. A sheet that cannot be read throws PrintError, naming it.
TopicsToPrint BookToPrint(const Book &book, int topic = -1);

struct PagesRequest
{
    bool fitToPageWidth = true;
    // A title page and the contents before the topics.
    bool wholeBook = false;
    // The job's name and the PDF's document title: the topic's, or the book's.
    QString jobName;
};

// The sheet's lines as the window shows them, in inches: the sheet view's width at the form's
// own size less its frame, scroll bar and document margins. The same at every zoom step.
double SheetLineWidthInches();

// Prints the topics onto `printer` (its page range and copies), its paper given the book's
// margins. Throws PrintError when printing fails.
void PrintTopicPages(QPrinter &printer, TopicsToPrint &topics, const PagesRequest &request);

// The topics as a PDF file at `path`, on the default printer's paper (A4 without one), written
// whole or not at all (PdfSaving.h).
PdfSaveResult WriteTopicsPdf(TopicsToPrint &topics, const PagesRequest &request,
                             const QString &path);
