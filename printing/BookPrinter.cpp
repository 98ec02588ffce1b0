/*
 * Prints a book in two passes. PlanBook measures the device, lays out each topic's document for it
 * and records the list of pages, with each topic's scale and first page. PaintBook then walks that
 * list and hands each page to the painter for its kind. The contents can show page numbers because
 * planning is complete before painting begins. The slices refer to the documents' layout, so
 * painting needs the same topics and device, with no new layout in between.
 */
#include "printing/BookPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace {

// The header's, footer's and contents' type: the sheets' own family.
const QString BookFamily = QStringLiteral("Arial");

QFont bookFont(double points, bool bold = false)
{
    QFont font(BookFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

constexpr double HeaderPoints = 9;
constexpr double ContentsHeadingPoints = 16;
constexpr double ContentsEntryPoints = 12;
constexpr double ContentsLineSpacing = 1.7; // times the entry's line height
constexpr double GapMillimetres = 6; // between the header or footer and the body

double pixelsOfMillimetres(double mm, double dpi)
{
    // 25.4 mm make an inch: 6 mm at 600 dpi is about 142 pixels.
    return mm * dpi / 25.4;
}

// The document laid out for the device, `lineWidth` device pixels wide and without pages of
// its own, with no margin around it: the page's margins are the book's.
void layOut(QTextDocument &document, QPagedPaintDevice &device, double lineWidth)
{
    // Fonts are measured at this device's resolution, so line positions come out in its pixels
    // before scaling.
    document.documentLayout()->setPaintDevice(&device);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    document.rootFrame()->setFrameFormat(frame);
    document.setDocumentMargin(0);
    // paintTopicPage reads this width back as textWidth to size its clip.
    document.setTextWidth(lineWidth);
}

double contentsHeadingHeight(QPagedPaintDevice &device)
{
    // Twice the line height: the heading and an equal space under it. Planning and painting both
    // use this, so the rows counted for a page fit on it.
    return QFontMetricsF(bookFont(ContentsHeadingPoints, true), &device).height() * 2;
}

double contentsEntryHeight(QPagedPaintDevice &device)
{
    return QFontMetricsF(bookFont(ContentsEntryPoints), &device).height() * ContentsLineSpacing;
}

void paintHeaderAndFooter(QPainter &painter, QPagedPaintDevice &device, const BookPlan &plan,
                          const QString &header, int page)
{
    painter.save();
    const QFont font = bookFont(HeaderPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // With an empty header both the text and the hairline are left out, but the footer is still
    // drawn.
    if (!header.isEmpty()) {
        const QFontMetricsF metrics(font, &device);
        const QString shown = metrics.elidedText(header, Qt::ElideRight, plan.header.width());
        painter.drawText(plan.header, Qt::AlignLeft | Qt::AlignTop, shown);
        // A hairline under the header, as a printed book's running head has.
        const double y = plan.header.bottom() + plan.header.height() * 0.25;
        // One three-hundredth of an inch, but at least a pixel: 2 pixels at 600 dpi.
        painter.setPen(QPen(Qt::gray, std::max(1.0, device.logicalDpiY() / 300.0)));
        painter.drawLine(QPointF(plan.header.left(), y), QPointF(plan.header.right(), y));
        painter.setPen(Qt::black);
    }
    // The total is that of the whole plan, even when only a range of its pages is printed.
    painter.drawText(plan.footer, Qt::AlignHCenter | Qt::AlignBottom,
                     PageNumberText(page, int(plan.pages.size())));
    painter.restore();
}

void paintTitlePage(QPainter &painter, QPagedPaintDevice &device, const BookPlan &plan,
                    const BookOptions &options)
{
    painter.save();
    painter.setPen(Qt::black);
    const QRectF body = plan.body;
    double y = body.top() + body.height() * 0.3;
    // Draws one centred line and moves y down by `after` times its height, so each call starts
    // below the one before.
    const auto line = [&](const QString &text, const QFont &font, double after) {
        painter.setFont(font);
        const double height = QFontMetricsF(font, &device).height();
        painter.drawText(QRectF(body.left(), y, body.width(), height), Qt::AlignHCenter, text);
        y += height * after;
    };
    // The title and what follows the dash: "Wzornik – zbiór wzorów fizycznych".
    const QString title = options.bookTitle;
    const qsizetype dash = title.indexOf(QStringLiteral(" – "));
    line(dash < 0 ? title : title.left(dash), bookFont(40, true), 1.3);
    if (dash >= 0) {
        QString rest = title.mid(dash + 3);
        // A title that ends with the dash leaves nothing here, and there is no first letter to
        // raise.
        if (!rest.isEmpty())
            rest[0] = rest[0].toUpper();
        line(rest, bookFont(20), 3);
    }
    line(options.versionLine, bookFont(12), 1);
    painter.restore();
}

void paintContents(QPainter &painter, QPagedPaintDevice &device, const BookPlan &plan,
                   const PlannedPage &page, const std::vector<PrintedTopic> &topics)
{
    painter.save();
    painter.setPen(Qt::black);
    const QRectF body = plan.body;
    const QFont heading = bookFont(ContentsHeadingPoints, true);
    painter.setFont(heading);
    painter.drawText(QRectF(body.left(), body.top(), body.width(), contentsHeadingHeight(device)),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Spis treści"));
    const QFont entry = bookFont(ContentsEntryPoints);
    const QFontMetricsF metrics(entry, &device);
    const double step = contentsEntryHeight(device);
    painter.setFont(entry);
    // Starts and steps by the same heights PlanBook divided the body with; changing one side alone
    // would push rows into the footer or leave space unused.
    double y = body.top() + contentsHeadingHeight(device);
    for (int i = page.contentsFrom; i < page.contentsTo; ++i) {
        const QString number = QString::number(plan.firstPageOfTopic[std::size_t(i)]);
        // The row is only as high as the type; the rest of the step is the space below it.
        const QRectF row(body.left(), y, body.width(), metrics.height());
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, topics[std::size_t(i)].title);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, number);
        // Dotted leaders from the title to its page number, drawn, not typed, so the text of
        // the page is the titles and numbers alone.
        const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
        const double from =
            body.left() + metrics.horizontalAdvance(topics[std::size_t(i)].title) + gap;
        const double to = body.right() - metrics.horizontalAdvance(number) - gap;
        // A title that reaches its page number leaves no room for dots, so none are drawn.
        if (to > from) {
            QPen dots(Qt::darkGray, std::max(1.0, metrics.height() / 12), Qt::DotLine);
            painter.setPen(dots);
            // Halfway down the descent: with an ascent of 30 and a height of 40, the dots run 35
            // below the row's top.
            const double base = y + metrics.ascent() + (metrics.height() - metrics.ascent()) / 2;
            painter.drawLine(QPointF(from, base), QPointF(to, base));
            painter.setPen(Qt::black);
        }
        y += step;
    }
    painter.restore();
}

void paintTopicPage(QPainter &painter, const BookPlan &plan, const PlannedPage &page,
                    const PrintedTopic &topic)
{
    const double scale = plan.scaleOfTopic[std::size_t(page.topic)];
    const double width = topic.document->textWidth();
    painter.save();
    painter.translate(plan.body.topLeft());
    painter.scale(scale, scale);
    painter.translate(0, -page.slice.top);
    // The clip stops a hair inside the slice: a line that only touches its edge belongs to the
    // page before or after, and would otherwise be drawn here too, out of sight but in the text.
    constexpr double Hair = 0.05;
    const QRectF slice(0, page.slice.top + Hair, width,
                       std::max(0.0, page.slice.bottom - page.slice.top - 2 * Hair));
    topic.document->drawContents(&painter, slice);
    painter.restore();
}

} // namespace

QPageLayout BookPageLayout(const QPageLayout &paper)
{
    QPageLayout layout = paper;
    // Units come first, so that the minimum margins read next are in millimetres like the
    // constant.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    const double m = BookMarginMillimetres;
    // The layout refuses margins below its minimum, so the wider value is taken edge by edge: a
    // minimum of 25 on the left and 5 elsewhere gives 25 and three times 20.
    layout.setMargins(QMarginsF(std::max(least.left(), m), std::max(least.top(), m),
                                std::max(least.right(), m), std::max(least.bottom(), m)));
    return layout;
}

QString PageNumberText(int page, int pageCount)
{
    return QStringLiteral("strona %1 z %2").arg(page).arg(pageCount);
}

BookPlan PlanBook(QPagedPaintDevice &device, const std::vector<PrintedTopic> &topics,
                  const BookOptions &options)
{
    BookPlan plan;
    const double dpi = device.logicalDpiY();
    const QRectF area = device.pageLayout().paintRectPixels(int(dpi));
    const double headerHeight = QFontMetricsF(bookFont(HeaderPoints), &device).height();
    const double gap = pixelsOfMillimetres(GapMillimetres, dpi);
    plan.header = QRectF(0, 0, area.width(), headerHeight);
    plan.footer = QRectF(0, area.height() - headerHeight, area.width(), headerHeight);
    // With an area 3000 high, a header of 40 and a gap of 142, the body runs from 182 to 2818. On
    // very small paper the height stays at least 1.
    plan.body = QRectF(0, plan.header.bottom() + gap, area.width(),
                       std::max(1.0, plan.footer.top() - gap - (plan.header.bottom() + gap)));

    if (options.titlePageAndContents) {
        PlannedPage title;
        title.kind = PlannedPage::Kind::TitlePage;
        plan.pages.push_back(title);
        // At least one row a page, or the loop below would never advance. A body of 1000 with a
        // heading of 100 and rows of 50 takes 18.
        const int perPage = std::max(1,
                                     int((plan.body.height() - contentsHeadingHeight(device)) /
                                         contentsEntryHeight(device)));
        const int count = int(topics.size());
        // With 18 rows a page, 40 topics give the ranges 0 to 18, 18 to 36 and 36 to 40. Without
        // topics one contents page is still planned, with the heading alone.
        for (int from = 0; from < count || from == 0; from += perPage) {
            PlannedPage page;
            page.kind = PlannedPage::Kind::Contents;
            page.contentsFrom = from;
            page.contentsTo = std::min(count, from + perPage);
            plan.pages.push_back(page);
            if (count == 0)
                break;
        }
    }
    for (std::size_t i = 0; i < topics.size(); ++i) {
        QTextDocument &document = *topics[i].document;
        // Without a usable width in inches the body's own width is taken, which makes the scale 1.
        const double lineWidth = options.fitToPageWidth && options.lineWidthInches > 0
            ? options.lineWidthInches * device.logicalDpiX()
            : plan.body.width();
        // Lines of 6.5 inches at 600 dpi are 3900 pixels; on a body of 3120 the scale is 0.8.
        const double scale = plan.body.width() / lineWidth;
        layOut(document, device, lineWidth);
        plan.scaleOfTopic.push_back(scale);
        // Taken before the topic's own pages are added, so it numbers the first of them; the title
        // and contents pages are already counted.
        plan.firstPageOfTopic.push_back(int(plan.pages.size()) + 1);
        // The body's height is turned into layout units, since the slices are measured there: 2636
        // pixels at 0.8 hold 3295. Even an empty document yields one slice, so each topic has a
        // page.
        for (const PageSlice &slice : BreakIntoPages(document, plan.body.height() / scale)) {
            PlannedPage page;
            page.topic = int(i);
            page.slice = slice;
            plan.pages.push_back(page);
        }
    }
    return plan;
}

bool PaintBook(QPainter &painter, QPagedPaintDevice &device, const BookPlan &plan,
               const std::vector<PrintedTopic> &topics, const BookOptions &options)
{
    const int count = int(plan.pages.size());
    if (count == 0)
        return true;
    // A range outside the plan is pulled into it: pages 12 to 3 of a book of 10 print page 10
    // alone. `first` never exceeds `count`, as the clamp requires.
    const int first = options.fromPage > 0 ? std::min(options.fromPage, count) : 1;
    const int last = options.toPage > 0 ? std::clamp(options.toPage, first, count) : count;
    bool started = false;
    for (int copy = 0; copy < std::max(1, options.copies); ++copy) {
        for (int number = first; number <= last; ++number) {
            // The painter already stands on a first page, so a new one is asked for only before
            // the later ones, the first page of a further copy included. On failure the remaining
            // pages are given up.
            if (started && !device.newPage())
                return false;
            started = true;
            const PlannedPage &page = plan.pages[std::size_t(number - 1)];
            switch (page.kind) {
            case PlannedPage::Kind::TitlePage:
                paintTitlePage(painter, device, plan, options);
                // The title page has no running head but keeps its number, since it counts as page
                // 1.
                paintHeaderAndFooter(painter, device, plan, QString(), number);
                break;
            case PlannedPage::Kind::Contents:
                paintContents(painter, device, plan, page, topics);
                paintHeaderAndFooter(painter, device, plan, options.bookTitle, number);
                break;
            case PlannedPage::Kind::Topic:
                paintTopicPage(painter, plan, page, topics[std::size_t(page.topic)]);
                paintHeaderAndFooter(painter, device, plan, topics[std::size_t(page.topic)].title,
                                     number);
                break;
            }
        }
    }
    return true;
}
