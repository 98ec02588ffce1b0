#include "PrintingAndLinks.h"

#include "FormLook.h"
#include "LinkTarget.h"
#include "PagePrinting.h"
#include "PdfSaving.h"
#include "PrintQueueStatus.h"
#include "SheetWindow.h"
#include "platform/richedit/RtfError.h"
#include "platform/richview/DocumentPrinter.h"
#include "platform/richview/RichTextView.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// A dialog of the window's: its text at the window's scale, its size within the window's screen
// and its place over the window, on that screen.
void fitToWindow(QDialog &dialog, QWidget *window)
{
    const auto *sheetWindow = dynamic_cast<const SheetWindow *>(window);
    dialog.setFont(FormLook::ScaledSystemFont("QDialog", sheetWindow ? sheetWindow->Scale() : 1.0));
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    dialog.adjustSize();
    const QSize size = dialog.size().boundedTo(area.size());
    dialog.resize(size);
    QRect place(QPoint(), size);
    place.moveCenter(window->frameGeometry().center());
    place.moveLeft(
        std::clamp(place.left(), area.left(), area.left() + area.width() - size.width()));
    place.moveTop(std::clamp(place.top(), area.top(), area.top() + area.height() - size.height()));
    dialog.move(place.topLeft());
}

// Without a printer the user may still want the sheet on paper later: the box says why nothing
// was printed and offers a PDF file instead. True when the PDF was chosen.
bool offerPdfInstead(QWidget *window, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), message,
                    QMessageBox::NoButton, window);
    box.setInformativeText(QStringLiteral("Można zamiast tego zapisać arkusz jako plik PDF."));
    QPushButton *pdf = box.addButton(QStringLiteral("Zapisz jako PDF…"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    box.setDefaultButton(pdf);
    fitToWindow(box, window);
    box.exec();
    return box.clickedButton() == pdf;
}

QString refusedMessage(const QString &printerName, const QString &reason)
{
    QString message = QStringLiteral("Drukarka „%1” nie przyjmuje zadań.").arg(printerName);
    if (!reason.isEmpty())
        message += QLatin1Char(' ') + reason;
    return message;
}

QString jobFailedMessage(const QString &printerName, const QString &reason)
{
    QString message = QStringLiteral("Drukarka „%1” odrzuciła zadanie").arg(printerName);
    if (!reason.isEmpty())
        message += QStringLiteral(": ") + reason;
    // The print system's own words may end their sentence already.
    if (!message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    return message;
}

// A queue that takes no jobs is told as a missing printer is, with the PDF on offer. True when
// the queue takes jobs and printing may go on.
bool queueAccepts(QWidget *window, const QString &printerName,
                  const std::function<void()> &saveInstead)
{
    const QueueAnswer queue = AskPrintQueue(printerName);
    if (queue.accepting)
        return true;
    if (offerPdfInstead(window, refusedMessage(printerName, queue.reason)))
        saveInstead();
    return false;
}

// After the job: the print system's answer to it, where the platform keeps one.
void reportRefusedJob(QWidget *window, const QString &printerName,
                      const std::function<void()> &saveInstead)
{
    const QueueAnswer job = LastPrintJobResult(printerName);
    if (!job.accepting && offerPdfInstead(window, jobFailedMessage(printerName, job.reason)))
        saveInstead();
}

// The print dialog, with the fit to the page's width where the dialog is Qt's own. True when
// accepted; `fitToPageWidth` is then the choice made in it.
bool askPrintDialog(QWidget *window, QPrinter &printer, bool &fitToPageWidth)
{
    QPrintDialog dialog(&printer, window);
    dialog.setWindowTitle(QStringLiteral("Drukuj"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
#ifndef Q_OS_WIN
    // The sheet's own lines are a narrow column of small text; scaled to the page's width it
    // reads well on paper, so that is what the dialog starts with.
    auto *options = new QWidget;
    options->setWindowTitle(QStringLiteral("Arkusz"));
    auto *fit = new QCheckBox(FitToPageWidthText(), options);
    fit->setObjectName(QStringLiteral("fitToPageWidth"));
    fit->setChecked(fitToPageWidth);
    auto *layout = new QVBoxLayout(options);
    layout->addWidget(fit);
    layout->addStretch();
    dialog.setOptionTabs({options});
#endif
    fitToWindow(dialog, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
#ifndef Q_OS_WIN
    fitToPageWidth = fit->isChecked();
#endif
    return true;
}

// Prints what `topics` makes through the dialog's printer: Qt's own output to a file, a PDF,
// through the same checked path as a save; a queue that refuses offers `saveInstead`.
void printAfterDialog(QWidget *window, QPrinter &printer,
                      const std::function<TopicsToPrint()> &topics, const PagesRequest &request,
                      const std::function<void()> &saveInstead)
{
    const auto print = [&](QPrinter &to) {
        TopicsToPrint printed = topics();
        PrintTopicPages(to, printed, request);
    };
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        const PdfSaveResult result = PrintToPdfFile(printer, path, print);
        if (!result.saved)
            throw PrintError(PdfSaveFailure(path, result.reason));
        return;
    }
    const QString printerName = printer.printerName();
    if (!queueAccepts(window, printerName, saveInstead))
        return;
#ifdef Q_OS_WIN
    // Painting the book's page layout onto the Windows print engine ended the program under
    // Wine (a page fault after the system's dialog, not yet traced). Until it is, a Windows
    // printer gets each topic as the Print button lays it out, fitted to the width as chosen;
    // a PDF, from the dialog or saved, keeps the book's layout.
    for (const TopicToPrint &topic : topics()) {
        printer.setDocName(request.jobName);
        if (request.fitToPageWidth)
            DocumentPrinter::printFitToPageWidth(*topic.document, printer, SheetLineWidthInches());
        else
            DocumentPrinter::print(*topic.document, printer);
    }
#else
    print(printer);
#endif
    reportRefusedJob(window, printerName, saveInstead);
}

// Asks for a file name, suggested from `title`; empty when cancelled.
QString askPdfPath(QWidget *window, const QString &title)
{
    QFileDialog dialog(window, QStringLiteral("Zapisz jako PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Dokumenty PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The system's file dialog on Windows takes only the name from the path it is given, and
    // would open in the program's working folder.
    const QString suggested = SuggestedPdfPath(title);
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(suggested);
    fitToWindow(dialog, window);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void savePdf(TopicsToPrint topics, const PagesRequest &request, const QString &path)
{
    const PdfSaveResult result = WriteTopicsPdf(topics, request, path);
    if (!result.saved)
        throw PrintError(PdfSaveFailure(path, result.reason));
}

} // namespace

QString FitToPageWidthText()
{
    return QStringLiteral("Dopasuj wydruk do szerokości strony");
}

void PrintSheet(QWidget *window, RichTextView &sheet, const QString &title, bool fitToPageWidth)
{
    const auto saveInstead = [&] {
        SaveSheetAsPdf(window, sheet, title, fitToPageWidth);
    };
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && !queueAccepts(window, printer.printerName(), saveInstead))
        return;
    try {
        // An empty title: the print job takes the view's default name.
        sheet.Print(QString());
    } catch (const NoPrinterError &error) {
        if (offerPdfInstead(window, error.message()))
            saveInstead();
        return;
    }
    reportRefusedJob(window, printer.printerName(), saveInstead);
}

void PrintSheetWithDialog(QWidget *window, RichTextView &sheet, const QString &title,
                          bool &fitToPageWidth)
{
#ifdef Q_OS_WIN
    // The system's print dialog shows nothing at all without a printer: the box the Print
    // button shows then offers the PDF instead here too.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        if (offerPdfInstead(window, QStringLiteral("Brak drukarki.")))
            SaveSheetAsPdf(window, sheet, title, fitToPageWidth);
        return;
    }
#endif
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrintDialog(window, printer, fitToPageWidth))
        return;
    const bool fit = fitToPageWidth;
    printAfterDialog(
        window, printer, [&] { return SheetToPrint(sheet, title); }, {fit, false, title},
        [&] { SaveSheetAsPdf(window, sheet, title, fit); });
}

void PreviewSheet(QWidget *window, RichTextView &sheet, const QString &title, bool fitToPageWidth)
{
    QPrinter printer(QPrinter::HighResolution);
    // The preview's pages are a PDF file's: the default printer's paper, or A4.
    QPrintPreviewDialog preview(&printer, window);
    preview.setWindowTitle(QStringLiteral("Podgląd wydruku"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter *to) {
        TopicsToPrint topics = SheetToPrint(sheet, title);
        PrintTopicPages(*to, topics, {fitToPageWidth, false, title});
    });
    preview.exec();
}

void PrintBookWithDialog(QWidget *window, const Book &book, bool &fitToPageWidth)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrintDialog(window, printer, fitToPageWidth))
        return;
    const bool fit = fitToPageWidth;
    printAfterDialog(
        window, printer, [&] { return BookToPrint(book); }, {fit, true, BookTitle()},
        [&] { SaveBookAsPdf(window, book, fit); });
}

void SaveSheetAsPdf(QWidget *window, RichTextView &sheet, const QString &title, bool fitToPageWidth)
{
    const QString path = askPdfPath(window, title);
    if (!path.isEmpty())
        savePdf(SheetToPrint(sheet, title), {fitToPageWidth, false, title}, path);
}

void SaveBookAsPdf(QWidget *window, const Book &book, bool fitToPageWidth)
{
    const QString path = askPdfPath(window, BookTitle());
    if (!path.isEmpty())
        savePdf(BookToPrint(book), {fitToPageWidth, true, BookTitle()}, path);
}

void OpenLink(const QString &urlText)
{
    // Never through a shell: the address goes to the desktop's handler of its scheme.
    if (const std::optional<QUrl> url = LinkTarget(urlText))
        QDesktopServices::openUrl(*url);
}
