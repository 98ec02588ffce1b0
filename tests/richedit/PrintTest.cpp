#include "SheetGenerator.h"
#include "platform/richedit/RichTextView.h"
#include "platform/richedit/RtfError.h"

#include <QBuffer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    view.Lines().LoadFromStream(buffer);
}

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
    view.SetSelStart(5);
    view.SetSelLength(3);
    PdfPrint pdf;
    pdf.print(view, QStringLiteral("Stałe fizyczne"));
    EXPECT_EQ(pages(pdf.path), 1);
    const QString text = run(QStringLiteral("pdftotext"), {pdf.path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Stałe fizyczne"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Przyspieszenie ziemskie")));
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf.path});
    EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2, 2)
        << images.toStdString();
    EXPECT_TRUE(
        run(QStringLiteral("pdfinfo"), {pdf.path}).contains(QStringLiteral("Stałe fizyczne")));
    // Printing leaves the view as it was.
    EXPECT_EQ(view.SelStart(), 5);
    EXPECT_EQ(view.SelLength(), 3);
}

TEST(Print, ALongDocumentContinuesOnFurtherPagesToItsEndWithoutMarginsOfItsOwn)
{
    RichTextView view;
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\fs24 ";
    for (int i = 0; i < 200; ++i)
        rtf += "Wiersz " + QByteArray::number(i) + "\\par ";
    load(view, rtf + "Ostatni wiersz}");
    PdfPrint pdf;
    pdf.print(view, QString());
    EXPECT_GT(pages(pdf.path), 2);
    const QString text = run(QStringLiteral("pdftotext"), {pdf.path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Wiersz 0")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ostatni wiersz")));
    // The first word stands at the paper's corner: no margins, header or footer of ours.
    const QString box =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf.path, QStringLiteral("-")});
    const int word = int(box.indexOf(QStringLiteral("<word xMin=\"")));
    ASSERT_GE(word, 0);
    const double xMin = box.mid(word + 12, 10).section(QLatin1Char('"'), 0, 0).toDouble();
    EXPECT_LT(xMin, 5.0);
    EXPECT_FALSE(text.contains(QStringLiteral("1/")));
}

TEST(Print, APrinterThatCannotStartReportsItInPolish)
{
    RichTextView view;
    load(view, "{\\rtf1 tekst}");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent/dir/wydruk.pdf"));
    EXPECT_THAT([&] { view.Print(QString(), printer); },
                ThrowsMessage<PrintError>(StrEq("Nie udało się wydrukować dokumentu.")));
}

TEST(Print, WithoutADefaultPrinterReportsItInPolish)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    RichTextView view;
    EXPECT_THAT([&] { view.Print(QString()); },
                ThrowsMessage<PrintError>(StrEq("Brak domyślnej drukarki.")));
}

} // namespace
