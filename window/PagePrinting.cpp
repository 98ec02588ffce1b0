#include "PagePrinting.h"

#include "FormTable.h"
#include "book/Book.h"
#include "platform/core/Exception.h"
#include "platform/richedit/DocumentReading.h"
#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfError.h"
#include "platform/richview/RichTextView.h"
#include "printing/BookPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QTextDocument>

namespace {

// A copy laid out for the printer, with the pictures drawn from their own bytes at its
// density as far as the bytes reach, so the view keeps its own layout and selection.
std::unique_ptr<QTextDocument> printCopy(const QTextDocument &document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    PicturePlaceholder::registerWith(*copy);
    return copy;
}

std::vector<PrintedTopic> topicsOf(TopicsToPrint &topics, double resolution)
{
    std::vector<PrintedTopic> printed;
    for (TopicToPrint &topic : topics) {
        PictureContent::drawDenseAt(*topic.document, resolution / 96.0);
        printed.push_back({topic.title, topic.document.get()});
    }
    return printed;
}

// The paper a PDF file gets: the default printer's, or A4; the margins are the book's.
QPageLayout pdfPaper()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter model(info, QPrinter::HighResolution);
        return model.pageLayout();
    }
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

} // namespace

QString BookTitle()
{
    return QStringLiteral("Wzornik – zbiór wzorów fizycznych");
}

TopicsToPrint SheetToPrint(const RichTextView &sheet, const QString &title)
{
    TopicsToPrint topics;
    topics.push_back({title, printCopy(*sheet.document())});
    return topics;
}

TopicsToPrint BookToPrint(const Book &book, int topic)
{
    TopicsToPrint topics;
    const int first = topic < 0 ? 0 : topic;
    const int last = topic < 0 ? book.TopicCount() : std::min(topic + 1, book.TopicCount());
    for (int i = first; i < last; ++i) {
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        try {
            RtfReadOptions options;
            options.decodePngWhenDrawn = true;
            ReadDocument(book.Document(i), *document, options);
        } catch (const Exception &error) {
            throw PrintError(QStringLiteral("Nie można odczytać arkusza „%1”: %2")
                                 .arg(book.Title(i), error.message()));
        }
        PicturePlaceholder::registerWith(*document);
        topics.push_back({book.Title(i), std::move(document)});
    }
    return topics;
}

double SheetLineWidthInches()
{
    // As QTextEdit lays out its document: within its frame, beside the vertical scroll bar the
    // sheets always need, less the document's margin on either side.
    const QStyle *style = QApplication::style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double margin = QTextDocument().documentMargin();
    const double pixels = Form::Scena.width() - 2 * frame - scrollBar - 2 * margin;
    return std::max(1.0, pixels) / 96.0;
}

void PrintTopicPages(QPrinter &printer, TopicsToPrint &topics, const PagesRequest &request)
{
    printer.setDocName(request.jobName);
    printer.setFullPage(false);
    printer.setPageLayout(BookPageLayout(printer.pageLayout()));
    BookOptions options;
    options.fitToPageWidth = request.fitToPageWidth;
    options.lineWidthInches = SheetLineWidthInches();
    options.titlePageAndContents = request.wholeBook;
    options.bookTitle = BookTitle();
    options.versionLine = QStringLiteral("wersja " WZORNIK_VERSION);
    if (printer.printRange() == QPrinter::PageRange) {
        options.fromPage = printer.fromPage();
        options.toPage = printer.toPage();
    }
    // A printer that makes its copies itself was told their number; for the others (PDF files)
    // every copy is printed here.
    options.copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());

    const QString failed = QStringLiteral("Nie udało się wydrukować dokumentu.");
    const std::vector<PrintedTopic> printed = topicsOf(topics, printer.resolution());
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(failed);
    const BookPlan plan = PlanBook(printer, printed, options);
    const bool painted = PaintBook(painter, printer, plan, printed, options);
    const bool ended = painter.end();
    if (!painted || !ended || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        throw PrintError(failed);
}

PdfSaveResult WriteTopicsPdf(TopicsToPrint &topics, const PagesRequest &request,
                             const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(pdfPaper());
    printer.setCreator(QStringLiteral("Wzornik"));
    return PrintToPdfFile(printer, path,
                          [&](QPrinter &to) { PrintTopicPages(to, topics, request); });
}
