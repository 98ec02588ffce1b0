#pragma once

// The printed pages of the added printing paths (the print dialog, the preview, the PDF files,
// the whole book, the command line), laid out as a printed formula book: margins of 20 mm or
// the printer's own where wider, the topic's title in the header, "strona N z M" in the
// footer, and page breaks from PageBreaks. The whole book adds a title page and the contents
// before its topics, each topic from a new page. Painted onto any paged device: a printer, a
// preview, a PDF writer. The quick print (Ctrl+P) keeps its own path and never comes here.

#include "printing/PageBreaks.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

struct PrintedTopic
{
    QString title;
    // A copy of the topic's document that may be laid out anew for the device; it stays the
    // caller's, and must outlive the pages painted from it.
    QTextDocument *document = nullptr;
};

struct BookOptions
{
    // The topic's lines as the sheet view shows them (`lineWidthInches` wide), scaled to the
    // page's width; otherwise laid out at the page's width in the document's own sizes.
    bool fitToPageWidth = true;
    double lineWidthInches = 0;
    // The whole book: a title page with `bookTitle` and `versionLine`, then the contents.
    bool titlePageAndContents = false;
    QString bookTitle;
    QString versionLine;
    // The pages printed, 1-based and inclusive (0: from the first, to the last), and the copies
    // made here, each whole before the next.
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
};

// The least margin of every edge: the text, header and footer stay this far inside the paper.
inline constexpr double BookMarginMillimetres = 20.0;

// The paper of `paper` with margins of BookMarginMillimetres, or its minimum margins where
// they are wider.
QPageLayout BookPageLayout(const QPageLayout &paper);

struct PlannedPage
{
    enum class Kind { TitlePage, Contents, Topic };
    Kind kind = Kind::Topic;
    int topic = -1; // index into the topics, for Kind::Topic
    PageSlice slice; // the part of the topic's document, for Kind::Topic
    int contentsFrom = 0; // the first topic listed, for Kind::Contents
    int contentsTo = 0; // one past the last one listed
};

struct BookPlan
{
    std::vector<PlannedPage> pages; // page N is pages[N - 1]
    std::vector<int> firstPageOfTopic; // 1-based, as the contents lists them
    // In device pixels, relative to the page's printable area (the painter's origin).
    QRectF header;
    QRectF body;
    QRectF footer;
    std::vector<double> scaleOfTopic; // layout units to device pixels
};

// Lays the topics out for `device`, whose page layout is already set (BookPageLayout).
BookPlan PlanBook(QPagedPaintDevice &device, const std::vector<PrintedTopic> &topics,
                  const BookOptions &options);

// Paints the plan's pages in the options' range with `painter`, begun on the device the plan
// was made for. False when the device could not start a new page.
bool PaintBook(QPainter &painter, QPagedPaintDevice &device, const BookPlan &plan,
               const std::vector<PrintedTopic> &topics, const BookOptions &options);

// "strona N z M"
QString PageNumberText(int page, int pageCount);
