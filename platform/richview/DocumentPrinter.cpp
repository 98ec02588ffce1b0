#include "platform/richview/DocumentPrinter.h"

#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfError.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <memory>

namespace {

constexpr double OrdinaryMarginMillimetres = 20.0;

// The printer's page is its printable area: the painter's origin at the printable area's
// corner, the margins at least the ones the printer cannot print into.
void usePrintableArea(QPrinter &printer, double marginPoints)
{
    printer.setFullPage(false);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF least = layout.minimumMargins();
    layout.setMargins(
        QMarginsF(std::max(least.left(), marginPoints), std::max(least.top(), marginPoints),
                  std::max(least.right(), marginPoints), std::max(least.bottom(), marginPoints)));
    printer.setPageLayout(layout);
}

// Prints the pages of `copy`, laid out in units of which each is `scale` printer pixels.
void printPages(QTextDocument &copy, QPrinter &printer, QPainter &painter, double scale)
{
    const double pageHeight = copy.pageSize().height();
    const double width = copy.pageSize().width();
    const int pages = std::max(1, copy.pageCount());
    int first = 1;
    int last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(printer.fromPage(), pages);
        last = printer.toPage() > 0 ? std::clamp(printer.toPage(), first, pages) : pages;
    }
    // A printer that makes its copies itself was told their number; for the others (PDF files)
    // every copy is printed here, each whole before the next.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    bool firstPage = true;
    for (int c = 0; c < copies; ++c) {
        for (int page = first; page <= last; ++page) {
            if (!firstPage && !printer.newPage())
                return;
            firstPage = false;
            painter.save();
            painter.scale(scale, scale);
            painter.translate(0, -(page - 1) * pageHeight);
            // A line that starts right at the page's end belongs to the next page: the layout
            // would draw it here too, clipped out of sight but still in the file's text.
            copy.drawContents(&painter, QRectF(0, (page - 1) * pageHeight, width, pageHeight - 1));
            painter.restore();
        }
    }
}

// A copy of the document laid out at the printer's resolution, so the view keeps its own layout
// and selection, without margins of its own, `lineWidth` printer pixels wide.
std::unique_ptr<QTextDocument> layoutCopy(const QTextDocument &document, QPrinter &printer,
                                          double lineWidth, double pageHeight)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    PicturePlaceholder::registerWith(*copy);
    copy->documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setDocumentMargin(0);
    copy->setPageSize(QSizeF(lineWidth, pageHeight));
    return copy;
}

void printLaidOut(const QTextDocument &document, QPrinter &printer, double lineWidthInches)
{
    const QString failed = QStringLiteral("Nie udało się wydrukować dokumentu.");
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(failed);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // Laid out at the given width, the document is scaled to fill the page's; without a width
    // it is laid out at the page's own.
    const double lineWidth =
        lineWidthInches > 0 ? lineWidthInches * printer.resolution() : area.width();
    const double scale = area.width() / lineWidth;
    const auto copy = layoutCopy(document, printer, lineWidth, area.height() / scale);
    printPages(*copy, printer, painter, scale);
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        throw PrintError(failed);
}

} // namespace

void DocumentPrinter::print(const QTextDocument &document, QPrinter &printer)
{
    usePrintableArea(printer, 0);
    printLaidOut(document, printer, 0);
}

void DocumentPrinter::printFitToPageWidth(const QTextDocument &document, QPrinter &printer,
                                          double lineWidthInches)
{
    usePrintableArea(printer, OrdinaryMarginMillimetres * 72 / 25.4);
    printLaidOut(document, printer, lineWidthInches);
}
