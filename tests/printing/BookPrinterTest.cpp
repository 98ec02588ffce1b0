// The book's pages on a PDF writer: the margins, the contents' page numbers, the header and
// footer of every page, the fit to the width, and the pages printed of a range.

#include "printing/BookPrinter.h"

#include "HostTool.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The tests plan a small book at 600 dpi, and most of them paint it into a temporary PDF, then
// read the file back with pdftotext and compare its words with the plan. topicDocument and Book
// supply the topics, wholeBook the options, writePdf runs PlanBook and then PaintBook, and
// pagesText cuts the extracted text into pages. The fit to the width is checked on the plan alone.
// The constant turns millimetres into PDF points, 72 to the inch of 25.4 mm.
constexpr double PointsPerMillimetre = 72 / 25.4;

// A topic of `formulas` bold headings, each over a few lines of text.
std::unique_ptr<QTextDocument> topicDocument(int formulas)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int i = 0; i < formulas; ++i) {
        // A new document already holds one empty block, so the first heading goes into it; a block
        // inserted here too would leave a blank line on top.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Wzór %1").arg(i + 1), bold);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("E = m c kwadrat, linijka wzoru numer %1").arg(i + 1),
                          QTextCharFormat());
    }
    return document;
}

// Owns the documents, while the topics hold bare pointers to them, so a Book must outlive each
// call that is given its topics. The unique_ptr keeps a document at its address when the vector
// grows.
struct Book
{
    std::vector<std::unique_ptr<QTextDocument>> documents;
    std::vector<PrintedTopic> topics;

    explicit Book(const std::vector<std::pair<QString, int>> &contents)
    {
        for (const auto &[title, formulas] : contents) {
            documents.push_back(topicDocument(formulas));
            topics.push_back({title, documents.back().get()});
        }
    }
};

BookOptions wholeBook()
{
    BookOptions options;
    options.titlePageAndContents = true;
    options.bookTitle = QStringLiteral("Wzornik – zbiór wzorów fizycznych");
    options.versionLine = QStringLiteral("wersja 1.1.0");
    // Without the fit, topics are planned at scale 1.0 and laid out as wide as the page's body.
    options.fitToPageWidth = false;
    return options;
}

// Writes the book into `path`; the plan it painted.
BookPlan writePdf(const QString &path, Book &book, const BookOptions &options)
{
    QPdfWriter writer(path);
    // Resolution and page layout come before the painter begins and before PlanBook measures: the
    // plan is in the writer's units, and a layout set after begin would miss the first page.
    writer.setResolution(600);
    writer.setPageLayout(
        BookPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())));
    QPainter painter(&writer);
    BookPlan plan = PlanBook(writer, book.topics, options);
    // EXPECT rather than ASSERT, since a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(PaintBook(painter, writer, plan, book.topics, options));
    // Ending the painter completes the PDF, which the callers open with pdftotext as soon as this
    // returns.
    painter.end();
    return plan;
}

QStringList pagesText(const QString &path)
{
    // With -layout a contents entry and its page number stay on one line. A form feed follows each
    // page, so a book of 5 pages splits into 6 parts, the last one empty and removed below.
    QStringList pages = RunHostTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

TEST(BookPageLayout, MarginsAreTwentyMillimetresOrThePrintersOwnWhereWider)
{
    const QMarginsF printerLeast(5, 25, 0, 31); // millimetres
    const QPageLayout paper(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                            QMarginsF(0, 25, 0, 31), QPageLayout::Millimeter, printerLeast);
    // Each side takes the larger of 20 mm and the printer's least: left 5 gives 20, top 25 stays,
    // right 0 gives 20, bottom 31 stays.
    const QMarginsF margins = BookPageLayout(paper).margins(QPageLayout::Millimeter);
    EXPECT_DOUBLE_EQ(margins.left(), 20);
    EXPECT_DOUBLE_EQ(margins.top(), 25);
    EXPECT_DOUBLE_EQ(margins.right(), 20);
    EXPECT_DOUBLE_EQ(margins.bottom(), 31);
}

TEST(BookPrinter, TheWholeBookHasATitlePageContentsWithRightNumbersAndEveryTopicFromANewPage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ksiazka.pdf"));
    Book book({{QStringLiteral("Krótki"), 2},
               {QStringLiteral("Długi temat"), 60},
               {QStringLiteral("Średni"), 25}});
    const BookPlan plan = writePdf(path, book, wholeBook());

    // The plan: title page, contents, then each topic's pages in order from its first.
    ASSERT_GE(plan.pages.size(), 6u);
    EXPECT_EQ(plan.pages[0].kind, PlannedPage::Kind::TitlePage);
    EXPECT_EQ(plan.pages[1].kind, PlannedPage::Kind::Contents);
    ASSERT_EQ(plan.firstPageOfTopic.size(), 3u);
    EXPECT_EQ(plan.firstPageOfTopic[0], 3);
    for (int topic = 0; topic < 3; ++topic) {
        // Page numbers count from 1 and plan.pages from 0. The first topic starts on page 3, so
        // pages[2] must be its own and pages[1], the contents, must not be.
        const int first = plan.firstPageOfTopic[std::size_t(topic)];
        EXPECT_EQ(plan.pages[std::size_t(first - 1)].topic, topic);
        EXPECT_NE(plan.pages[std::size_t(first - 2)].topic, topic);
    }
    EXPECT_GT(plan.firstPageOfTopic[2] - plan.firstPageOfTopic[1], 1); // the long one spans pages

    // The file: every page numbered "strona N z M", the topic's title at the top of each of its
    // pages, and the contents listing each topic with the number of its first page.
    const QStringList pages = pagesText(path);
    const int count = int(plan.pages.size());
    // Fatal, because the loop below indexes the extracted pages by the plan's count.
    ASSERT_EQ(pages.size(), count);
    for (int n = 1; n <= count; ++n) {
        EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("strona %1 z %2").arg(n).arg(count)))
            << "page " << n;
        const PlannedPage &page = plan.pages[std::size_t(n - 1)];
        if (page.kind == PlannedPage::Kind::Topic) {
            EXPECT_TRUE(
                pages[n - 1].trimmed().startsWith(book.topics[std::size_t(page.topic)].title))
                << "page " << n;
        }
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Wzornik")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("wersja 1.1.0")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Spis treści")));
    for (int topic = 0; topic < 3; ++topic) {
        // For the first topic this matches "Krótki", spaces, 3 and the line's end. Requiring the
        // line's end keeps a 3 from matching the start of 31.
        const QRegularExpression entry(
            QRegularExpression::escape(book.topics[std::size_t(topic)].title) +
            QStringLiteral("\\s+%1\\s*\\n").arg(plan.firstPageOfTopic[std::size_t(topic)]));
        EXPECT_TRUE(entry.match(pages[1]).hasMatch()) << pages[1].toStdString();
    }
}

TEST(BookPrinter, EveryWordLiesWithinTheMarginsAndTheBodyBetweenHeaderAndFooter)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("marginesy.pdf"));
    Book book({{QStringLiteral("Temat z bardzo długim tytułem, który się nie mieści"), 40}});
    BookOptions options = wholeBook();
    options.titlePageAndContents = false;
    const BookPlan plan = writePdf(path, book, options);
    EXPECT_LE(plan.header.bottom(), plan.body.top());
    EXPECT_LE(plan.body.bottom(), plan.footer.top());

    // With -bbox pdftotext gives each word's box in points, measured from the page's top left
    // corner.
    const QString boxes = RunHostTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
    // Half a point is allowed for rounding. A margin of 20 mm is 56.69 points, so words must lie
    // between 56.19 and 539.09 across and between 56.19 and 785.70 down.
    const double margin = BookMarginMillimetres * PointsPerMillimetre - 0.5;
    const double width = 595.28, height = 841.89;
    int words = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const auto m = it.next();
        EXPECT_GE(m.captured(1).toDouble(), margin);
        EXPECT_GE(m.captured(2).toDouble(), margin);
        EXPECT_LE(m.captured(3).toDouble(), width - margin);
        EXPECT_LE(m.captured(4).toDouble(), height - margin);
    }
    // Guards against a pattern that matches nothing, which would pass the loop unchecked; the body
    // alone has 40 times 11 words.
    EXPECT_GT(words, 100);
}

TEST(BookPrinter, FittedToTheWidthTheLinesAreScaledToFillIt)
{
    Book book({{QStringLiteral("A"), 3}});
    // Nothing is painted here; the writer only gives PlanBook its resolution and page size.
    QPdfWriter writer(QStringLiteral("/dev/null"));
    writer.setResolution(600);
    writer.setPageLayout(
        BookPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())));
    BookOptions options;
    options.fitToPageWidth = true;
    options.lineWidthInches = 2.5;
    const BookPlan fitted = PlanBook(writer, book.topics, options);
    // A4's 210 mm less two margins of 20 mm, at 600 dpi, over the 2.5-inch line; within half a
    // millimetre, as the page's size is held in whole points.
    const double body = (210 - 40) / 25.4 * 600;
    const double halfMillimetre = 0.5 / 25.4 * 600;
    EXPECT_NEAR(fitted.body.width(), body, halfMillimetre);
    // The scale is taken from the planned width, not the ideal one, so it can be held to 1e-9:
    // about 4016 units over a line of 1500 gives roughly 2.68.
    EXPECT_NEAR(fitted.scaleOfTopic[0], fitted.body.width() / (2.5 * 600), 1e-9);
    EXPECT_NEAR(book.topics[0].document->textWidth(), 2.5 * 600, 0.5);
    options.fitToPageWidth = false;
    // Planning again lays the same document out anew, so the width read below belongs to this plan
    // and no longer to the fitted one.
    const BookPlan plain = PlanBook(writer, book.topics, options);
    EXPECT_DOUBLE_EQ(plain.scaleOfTopic[0], 1.0);
    EXPECT_NEAR(book.topics[0].document->textWidth(), plain.body.width(), 0.5);
}

TEST(BookPrinter, APageRangePrintsThosePagesNumberedAsInTheWholeAndCopiesRepeatThem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zakres.pdf"));
    Book book({{QStringLiteral("Jeden"), 40}, {QStringLiteral("Dwa"), 40}});
    BookOptions options = wholeBook();
    options.fromPage = 3;
    options.toPage = 4;
    options.copies = 2;
    const BookPlan plan = writePdf(path, book, options);
    const int count = int(plan.pages.size());
    // The whole must be longer than the range, or "z M" could not tell the book's page count from
    // the last page printed.
    ASSERT_GT(count, 4);
    const QStringList pages = pagesText(path);
    ASSERT_EQ(pages.size(), 4);
    // Two collated copies of pages 3 and 4 come out as 3, 4, 3, 4, which 3 + i % 2 yields.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("strona %1 z %2").arg(3 + i % 2).arg(count)))
            << pages[i].toStdString();
}

} // namespace
