// Page breaks of the book's layout on small documents: a heading never ends a page, a picture
// or a table row is never cut, and every line is on exactly one page.

#include "printing/PageBreaks.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

namespace {

// A document written with a cursor: bold headings, pictures of a given height, plain lines.
class Fixture
{
public:
    Fixture() { document->setDocumentMargin(0); }

    Fixture &heading(const QString &text)
    {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        paragraph(text, bold);
        return *this;
    }
    Fixture &text(const QString &text) { return paragraph(text, QTextCharFormat()); }
    Fixture &picture(int height)
    {
        const QString name = QStringLiteral("picture%1").arg(++m_pictures);
        QImage image(120, height, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        document->addResource(QTextDocument::ImageResource, QUrl(name), image);
        startBlock();
        QTextImageFormat format;
        format.setName(name);
        cursor.insertImage(format);
        return *this;
    }
    Fixture &table(int rows)
    {
        startBlock();
        QTextTable *table = cursor.insertTable(rows, 2);
        for (int r = 0; r < rows; ++r) {
            table->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("10^%1").arg(r));
            // One cell of two lines beside a cell of one: the row is still one piece.
            table->cellAt(r, 1).firstCursorPosition().insertText(
                QStringLiteral("przedrostek\u2028drugi wiersz"));
        }
        cursor.movePosition(QTextCursor::End);
        return *this;
    }

    // Laid out 300 units wide without pages of its own, as the book lays a topic out.
    QTextDocument &laidOut()
    {
        document->setTextWidth(300);
        return *document;
    }

    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    QTextCursor cursor {document.get()};

private:
    Fixture &paragraph(const QString &text, const QTextCharFormat &format)
    {
        startBlock();
        cursor.setCharFormat(format);
        cursor.insertText(text);
        return *this;
    }
    void startBlock()
    {
        if (!m_empty)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_empty = false;
    }
    bool m_empty = true;
    int m_pictures = 0;
};

struct PlacedLine
{
    double top;
    double bottom;
    bool heading;
    bool picture;
};

std::vector<PlacedLine> placedLines(const QTextDocument &document)
{
    std::vector<PlacedLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed().isEmpty())
            continue;
        const QRectF placed = document.documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines.push_back({placed.top() + line.y(), placed.top() + line.y() + line.height(),
                             IsHeading(document, block.blockNumber()),
                             block.text().contains(QChar::ObjectReplacementCharacter)});
        }
    }
    return lines;
}

// The slice a line lies wholly in, or -1 when it is cut or on no page.
int pageOf(const std::vector<PageSlice> &pages, const PlacedLine &line)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (line.top >= pages[i].top - 0.01 && line.bottom <= pages[i].bottom + 0.01)
            return int(i);
    }
    return -1;
}

// Checks the rules for one page height; returns the page count.
int checkBreaks(QTextDocument &document, double pageHeight)
{
    const std::vector<PageSlice> pages = BreakIntoPages(document, pageHeight);
    const std::vector<PlacedLine> lines = placedLines(document);
    std::vector<int> lastLineOfPage(pages.size(), -1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int page = pageOf(pages, lines[i]);
        EXPECT_GE(page, 0) << "line " << i << " at " << lines[i].top << " is cut or missing, page "
                           << pageHeight;
        if (page >= 0)
            lastLineOfPage[std::size_t(page)] = int(i);
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Within the page's height, unless one line alone is taller.
        const PageSlice &slice = pages[p];
        if (slice.bottom - slice.top > pageHeight) {
            EXPECT_EQ(
                std::count_if(lines.begin(), lines.end(),
                              [&](const PlacedLine &l) { return pageOf(pages, l) == int(p); }),
                1)
                << "page " << p << " is too tall with more than one line";
        }
        const int last = lastLineOfPage[p];
        if (p + 1 < pages.size() && last >= 0 && lines[std::size_t(last)].heading) {
            // A heading ends a page only when headings fill it from its top.
            for (const PlacedLine &line : lines) {
                if (pageOf(pages, line) == int(p)) {
                    EXPECT_TRUE(line.heading)
                        << "page " << p << " of height " << pageHeight << " ends with a heading";
                }
            }
        }
    }
    return int(pages.size());
}

Fixture sheetLike()
{
    Fixture sheet;
    sheet.heading(QStringLiteral("Elektrostatyka")).text(QString());
    for (int i = 0; i < 8; ++i) {
        sheet.heading(QStringLiteral("Wzór %1").arg(i)).picture(30 + 11 * i);
        if (i % 3 == 1)
            sheet.text(QStringLiteral("objaśnienie pod wzorem, dość długie, by zająć dwa albo "
                                      "trzy wiersze tekstu przy tej szerokości strony"));
        sheet.text(QString());
    }
    sheet.heading(QStringLiteral("Łączenie")).heading(QStringLiteral("szeregowe")).picture(40);
    return sheet;
}

TEST(PageBreaks, HeadingsStayWithWhatFollowsAndNothingIsCutAtAnyPageHeight)
{
    Fixture sheet = sheetLike();
    QTextDocument &document = sheet.laidOut();
    const double height = document.size().height();
    int most = 0;
    // Every page height from a little over the tallest piece to the whole document: each puts
    // the page's foot somewhere else among the headings, pictures and lines.
    for (double page = 140; page <= height + 20; page += 7)
        most = std::max(most, checkBreaks(document, page));
    EXPECT_GT(most, 4);
    EXPECT_EQ(BreakIntoPages(document, height + 20).size(), 1u);
}

TEST(PageBreaks, AHeadingThatWouldEndAPageStartsTheNextWithItsPicture)
{
    Fixture sheet;
    sheet.text(QStringLiteral("a")).picture(100).heading(QStringLiteral("Pojemność")).picture(100);
    QTextDocument &document = sheet.laidOut();
    const std::vector<PlacedLine> lines = placedLines(document);
    ASSERT_EQ(lines.size(), 4u);
    // Room for the heading under the first picture, none for its own picture.
    const double page = lines[2].bottom + 5;
    const std::vector<PageSlice> pages = BreakIntoPages(document, page);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_DOUBLE_EQ(pages[0].bottom, lines[1].bottom);
    EXPECT_DOUBLE_EQ(pages[1].top, lines[2].top);
    EXPECT_DOUBLE_EQ(pages[1].bottom, lines[3].bottom);
}

TEST(PageBreaks, EdgeCases)
{
    {
        // Only headings: they fill the page from its top, and break where they must.
        Fixture headings;
        for (int i = 0; i < 30; ++i)
            headings.heading(QStringLiteral("Nagłówek %1").arg(i));
        QTextDocument &document = headings.laidOut();
        const auto pages = BreakIntoPages(document, document.size().height() / 3);
        EXPECT_GE(pages.size(), 3u);
        EXPECT_LE(pages.size(), 4u);
    }
    {
        // A picture taller than a page has a page of its own, the text around it its own.
        Fixture tall;
        tall.text(QStringLiteral("przed")).picture(500).text(QStringLiteral("po"));
        EXPECT_EQ(BreakIntoPages(tall.laidOut(), 200).size(), 3u);
    }
    {
        // A table breaks between its rows, never through one.
        Fixture rows;
        rows.heading(QStringLiteral("Przedrostki")).table(12);
        QTextDocument &document = rows.laidOut();
        for (double page = 60; page < document.size().height(); page += 13)
            checkBreaks(document, page);
    }
    {
        // Empty: one empty page; blank paragraphs only: the same.
        Fixture empty;
        EXPECT_EQ(BreakIntoPages(empty.laidOut(), 100).size(), 1u);
        Fixture blank;
        blank.text(QString()).text(QStringLiteral("  ")).text(QString());
        EXPECT_EQ(BreakIntoPages(blank.laidOut(), 100).size(), 1u);
    }
}

TEST(PageBreaks, AHeadingIsBoldTextAloneWithoutAPicture)
{
    Fixture mixed;
    mixed.heading(QStringLiteral("Prawo Coulomba")).text(QStringLiteral("zwykły tekst"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Bold and plain in one paragraph; a bold picture line.
    mixed.cursor.insertBlock();
    mixed.cursor.insertText(QStringLiteral("pół "), bold);
    mixed.cursor.insertText(QStringLiteral("na pół"), QTextCharFormat());
    mixed.cursor.setCharFormat(bold);
    mixed.picture(20);
    const QTextDocument &document = *mixed.document;
    EXPECT_TRUE(IsHeading(document, 0));
    EXPECT_FALSE(IsHeading(document, 1));
    EXPECT_FALSE(IsHeading(document, 2));
    EXPECT_FALSE(IsHeading(document, 3));
}

} // namespace
