/*
 * Prints a clone of the document, laid out on pages of the paper's size in printer pixels. The
 * pages are painted one by one through a window that moves down the layout. A failure to start, or
 * one found once painting has ended, throws PrintError.
 */
#include "platform/richedit/DocumentPrinter.h"

#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfError.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

void DocumentPrinter::print(const QTextDocument &document, QPrinter &printer)
{
    const QString failed = QStringLiteral("Nie udało się wydrukować dokumentu.");
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    // A copy is laid out for the printer, so the view keeps its own layout and selection.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Object handlers belong to a document's layout, and the clone has a new one.
    PicturePlaceholder::registerWith(*copy);

    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(failed);
    // Has to come before the pages are counted, as the device's resolution sets the size of the
    // text.
    copy->documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setDocumentMargin(0);

    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QSizeF page(paper.width(), paper.height());
    copy->setPageSize(page);
    const int pages = std::max(1, copy->pageCount());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            break;
        painter.save();
        // On page i = 1 of height 3500 the layout moves up by 3500, so its part from 3500 to 7000
        // falls on the paper.
        painter.translate(0, -i * page.height());
        copy->drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        throw PrintError(failed);
}
