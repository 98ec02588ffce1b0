/*
 * Prints documents held by a RichTextView into PDF files and reads those files back with the
 * command-line tools pdfinfo, pdftotext and pdfimages. Most tests follow one path: RTF bytes are
 * loaded through a stream, a QPrinter is pointed at a file in a temporary directory, the view
 * prints, and the PDF is measured. The measures are page counts, text, picture counts and word
 * boxes in points, so they hold for the finished paper and not for the view's own state. The last
 * two tests cover prints that cannot begin and the Polish messages they raise.
 */
#include "HostTool.h"
#include "SheetGenerator.h"
#include "platform/richedit/RtfError.h"
#include "platform/richview/RichTextView.h"

#include <QApplication>
#include <QBuffer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

QString run(const QString &program, const QStringList &arguments)
{
    return RunHostTool(program, arguments);
}

// Takes the number from pdfinfo's "Pages:" line; 6 is the length of that label, so "Pages:   3"
// leaves "   3" and gives 3. Without such a line the result is -1, which no expected page count
// equals.
int pages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

void load(RichTextView &view, QByteArray bytes)
{
    // QBuffer works on a QByteArray it can write to and does not copy it, hence the parameter by
    // value, which outlives the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    view.Lines().LoadFromStream(buffer);
}

// `dir` has to stay declared before `path`, whose initializer uses it. The directory and the PDF
// in it are removed with this object, so a test must measure the file while its PdfPrint lives.
struct PdfPrint
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("wydruk.pdf"));

    void print(RichTextView &view, const QString &title)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        view.Print(title, printer);
    }
};

TEST(Print, AShortSheetPrintsOnOnePageWithItsTextAndPictures)
{
    RichTextView view;
    SheetGenerator::Options options;
    options.pictures = 2;
    load(view, SheetGenerator::sheet(options));
    // A selection unlike the one a fresh load leaves, so that the checks at the end can tell a
    // kept selection from a reset one.
    view.SetSelStart(5);
    view.SetSelLength(3);
    PdfPrint pdf;
    pdf.print(view, QStringLiteral("Stałe fizyczne"));
    EXPECT_EQ(pages(pdf.path), 1);
    const QString text = run(QStringLiteral("pdftotext"), {pdf.path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Stałe fizyczne"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Przyspieszenie ziemskie")));
    // The list starts with two header lines, the column names and a row of dashes, so two pictures
    // make four lines and 4 - 2 = 2.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf.path});
    EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2, 2)
        << images.toStdString();
    // Here the title is looked for in the PDF's own properties, not in the text on the page.
    EXPECT_TRUE(
        run(QStringLiteral("pdfinfo"), {pdf.path}).contains(QStringLiteral("Stałe fizyczne")));
    // Printing leaves the view as it was.
    EXPECT_EQ(view.SelStart(), 5);
    EXPECT_EQ(view.SelLength(), 3);
}

// Gives `count` paragraphs, "Wiersz 0" to "Wiersz count-1", and a closing one with a small "w",
// which a case-sensitive search for "Wiersz " passes over. At 12 points (\fs24 counts half points)
// 200 lines need at least 2400 points, more than two A4 pages of 842.
QByteArray numberedLines(int count)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\fs24 ";
    for (int i = 0; i < count; ++i)
        rtf += "Wiersz " + QByteArray::number(i) + "\\par ";
    return rtf + "Ostatni wiersz}";
}

// The words pdftotext finds on one page, with their boxes in points from the paper's corner.
struct Word
{
    QString text;
    QRectF box;
};
// The same number for -f and -l limits the tool to one page. Captures 1 to 4 are the box's left,
// top, right and bottom, and capture 5 is the word; y grows downwards, as in QRectF.
std::vector<Word> words(const QString &pdf, int page)
{
    const QString xml =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> found;
    for (auto match = word.globalMatch(xml); match.hasNext();) {
        const auto m = match.next();
        found.push_back({m.captured(5),
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return found;
}

// The box all words of a page lie in.
QRectF inked(const std::vector<Word> &found)
{
    // A null rectangle united with another gives the other, so the first word starts the box. No
    // words leave it null, which is why the tests first assert that a page has some.
    QRectF all;
    for (const Word &w : found)
        all = all.united(w.box);
    return all;
}

// A PDF printer whose paper has margins it cannot print into, as a real printer's driver
// reports them; its page layout starts with margins of Qt's own choosing.
void giveHardwareMargins(QPrinter &printer, const QMarginsF &points)
{
    // The 10 points are the layout's current margins, the last argument the smallest the device
    // allows. They differ on purpose: with hardware margins of 0, a print that kept the layout's
    // 10 would miss the bound of 5 points from the left edge.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Point, points));
}

TEST(Print, EachPageIsThePrintersWholePrintableAreaNeverThePaperToItsEdge)
{
    const QSizeF a4(595.276, 841.89);
    // The last case has four different margins, so swapped sides show. Its printable area runs
    // from 18 to 595.276 - 30 = 565.276 across and from 36 to 841.89 - 50 = 791.89 down.
    const QMarginsF cases[] = {{0, 0, 0, 0}, {57, 57, 57, 57}, {18, 36, 30, 50}};
    RichTextView view;
    load(view, numberedLines(200));
    for (const QMarginsF &margins : cases) {
        SCOPED_TRACE(testing::Message() << margins.left() << " " << margins.top() << " "
                                        << margins.right() << " " << margins.bottom());
        PdfPrint pdf;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf.path);
        giveHardwareMargins(printer, margins);
        view.Print(QString(), printer);
        const int printed = pages(pdf.path);
        // With three pages or more, page 2 has another after it and is not the last one measured
        // below.
        ASSERT_GT(printed, 2);
        const QRectF printable(margins.left(), margins.top(),
                               a4.width() - margins.left() - margins.right(),
                               a4.height() - margins.top() - margins.bottom());
        for (int page : {1, 2, printed}) {
            const auto found = words(pdf.path, page);
            ASSERT_FALSE(found.empty()) << "page " << page;
            const QRectF ink = inked(found);
            EXPECT_GE(ink.left(), printable.left() - 0.5) << "page " << page;
            EXPECT_GE(ink.top(), printable.top() - 0.5) << "page " << page;
            EXPECT_LE(ink.bottom(), printable.bottom() + 0.5) << "page " << page;
            // The text starts at the printable area's corner: no margins of our own.
            EXPECT_LT(ink.left(), printable.left() + 5) << "page " << page;
            EXPECT_LT(ink.top(), printable.top() + 8) << "page " << page;
        }
        // A full page's lines reach down close to the printable area's bottom.
        EXPECT_GT(inked(words(pdf.path, 1)).bottom(), printable.bottom() - 30);
        const QString text = run(QStringLiteral("pdftotext"), {pdf.path, QStringLiteral("-")});
        // Every line once: none drawn on two pages, none lost between them.
        QStringList lines = text.split(QLatin1Char('\n')).filter(QStringLiteral("Wiersz "));
        EXPECT_EQ(lines.size(), 200);
        // The first count alone would miss one line lost and another drawn twice; without
        // duplicates that text gives 199.
        lines.removeDuplicates();
        EXPECT_EQ(lines.size(), 200);
        EXPECT_TRUE(text.contains(QStringLiteral("Ostatni wiersz")));
        // The document holds no slash, so "1/" could only come from a page counter such as 1/4.
        EXPECT_FALSE(text.contains(QStringLiteral("1/")));
    }
}

TEST(Print, FittedToThePageWidthTheSheetKeepsTheLinesItShowsAndFillsTheWidth)
{
    RichTextView view;
    view.resize(284, 172);
    view.show();
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\fs16 ";
    // One paragraph without \par, so that its line breaks come from the view's width alone.
    for (int i = 0; i < 40; ++i)
        rtf += "slowo" + QByteArray::number(i) + " ";
    load(view, rtf + "}");
    // Lets the shown view handle its pending events before its line breaks are read.
    QApplication::processEvents();
    // Where the view breaks its first paragraph.
    const QTextLayout *shown = view.document()->firstBlock().layout();
    ASSERT_GT(shown->lineCount(), 2);
    const QString text = view.document()->firstBlock().text();
    const QString secondLine =
        text.mid(shown->lineAt(1).textStart(), shown->lineAt(1).textLength()).trimmed();
    const QString firstOfSecond = secondLine.section(QLatin1Char(' '), 0, 0);

    PdfPrint pdf;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf.path);
    // No hardware margins, so the 20 mm measured below come from the fitted print itself.
    giveHardwareMargins(printer, QMarginsF(0, 0, 0, 0));
    view.PrintFitToPageWidth(QString(), printer);
    EXPECT_EQ(pages(pdf.path), 1);
    const auto found = words(pdf.path, 1);
    ASSERT_FALSE(found.empty());
    const QRectF ink = inked(found);
    // Within 20 mm (56.7 pt) margins, the text reaches across most of the A4 width.
    EXPECT_GE(ink.left(), 56.0);
    EXPECT_LT(ink.left(), 62.0);
    EXPECT_LE(ink.right(), 595.3 - 56.0);
    // Lines break between words and end unevenly, so the longest may stop up to 60 points short of
    // the margin.
    EXPECT_GT(ink.right(), 595.3 - 56.7 - 60);
    // Text shown at a width of 284 pixels comes out more than twice as large as it prints at
    // its own size (its words' boxes are the font's, whichever font the platform has).
    PdfPrint natural;
    natural.print(view, QString());
    const auto unscaled = words(natural.path, 1);
    ASSERT_FALSE(unscaled.empty());
    // At 96 pixels to the inch, for example, 284 pixels are 213 points; the 595.3 - 2 * 56.7 =
    // 481.9 points between the margins are about 2.26 times that.
    EXPECT_GT(found.front().box.height(), 2 * unscaled.front().box.height());
    // The second printed line starts with the word that starts the view's second line.
    std::vector<double> lineTops;
    QString startOfSecond;
    // A word more than 1 point below the last recorded top opens a new line; smaller differences
    // count as the same line. Tops of 57, 57 and 77 record 57 and 77, and the third word starts
    // the second line.
    for (const Word &w : found) {
        if (lineTops.empty() || w.box.top() > lineTops.back() + 1) {
            lineTops.push_back(w.box.top());
            if (lineTops.size() == 2)
                startOfSecond = w.text;
        }
    }
    EXPECT_EQ(lineTops.size(), std::size_t(shown->lineCount()));
    EXPECT_EQ(startOfSecond, firstOfSecond);
}

TEST(Print, OnlyThePagesAskedForAndEveryCopyOfThemComeOut)
{
    RichTextView view;
    load(view, numberedLines(200));
    PdfPrint whole;
    whole.print(view, QString());
    const int all = pages(whole.path);
    // Four pages at least, so that the range 2-3 leaves out both the first line and the last.
    ASSERT_GE(all, 4);
    // A `from` of 0 sets no range, and a `to` of 0 means up to the last page. `pages` counts all
    // copies together: with 5 pages in the document, {3, 0, 1} expects 3 and {0, 0, 2} expects 10.
    struct Case
    {
        int from, to, copies;
        int pages;
        bool firstLine, lastLine;
    };
    const Case cases[] = {
        {2, 3, 1, 2, false, false},      {1, 1, 1, 1, true, false},
        {3, 0, 1, all - 2, false, true}, {0, 0, 2, 2 * all, true, true},
        {2, 2, 3, 3, false, false},      {2, 999, 1, all - 1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " x" << c.copies);
        PdfPrint pdf;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf.path);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to > 0 ? std::min(c.to, all) : all);
            // This end goes to the printer uncut, so that Print itself has to stop at the last
            // page: 2 to 999 of 5 pages prints 4.
            if (c.to == 999)
                printer.setFromTo(c.from, 999);
        }
        printer.setCopyCount(c.copies);
        view.Print(QString(), printer);
        EXPECT_EQ(pages(pdf.path), c.pages);
        const QString text = run(QStringLiteral("pdftotext"), {pdf.path, QStringLiteral("-")});
        EXPECT_EQ(text.contains(QStringLiteral("Wiersz 0\n")), c.firstLine);
        EXPECT_EQ(text.contains(QStringLiteral("Ostatni wiersz")), c.lastLine);
        EXPECT_EQ(text.count(QStringLiteral("Wiersz 1\n")), c.firstLine ? c.copies : 0);
    }
}

TEST(Print, APrinterThatCannotStartReportsItInPolish)
{
    RichTextView view;
    load(view, "{\\rtf1 tekst}");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The directory does not exist, so the PDF cannot be created.
    printer.setOutputFileName(QStringLiteral("/nonexistent/dir/wydruk.pdf"));
    EXPECT_THAT([&] { view.Print(QString(), printer); },
                ThrowsMessage<PrintError>(StrEq("Nie udało się wydrukować dokumentu.")));
}

TEST(Print, WithoutADefaultPrinterReportsItInPolish)
{
    // With a default printer the call below would have somewhere to print and no reason to throw.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    RichTextView view;
    EXPECT_THAT([&] { view.Print(QString()); },
                ThrowsMessage<NoPrinterError>(StrEq("Brak domyślnej drukarki.")));
}

} // namespace
