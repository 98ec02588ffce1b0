#include "PrintingAndLinks.h"

#include "LinkTarget.h"
#include "PdfSaving.h"
#include "PrintQueueStatus.h"
#include "platform/richedit/RichTextView.h"
#include "platform/richedit/RtfError.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
bool queueAccepts(QWidget *window, RichTextView &sheet, const QString &printerName,
                  const QString &title)
{
    const QueueAnswer queue = AskPrintQueue(printerName);
    if (queue.accepting)
        return true;
    if (offerPdfInstead(window, refusedMessage(printerName, queue.reason)))
        SaveSheetAsPdf(window, sheet, title);
    return false;
}

// After the job: the print system's answer to it, where the platform keeps one.
void reportRefusedJob(QWidget *window, RichTextView &sheet, const QString &printerName,
                      const QString &title)
{
    const QueueAnswer job = LastPrintJobResult(printerName);
    if (!job.accepting && offerPdfInstead(window, jobFailedMessage(printerName, job.reason)))
        SaveSheetAsPdf(window, sheet, title);
}

} // namespace

void PrintSheet(QWidget *window, RichTextView &sheet, const QString &title)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && !queueAccepts(window, sheet, printer.printerName(), title))
        return;
    try {
        // An empty title: the print job takes the view's default name.
        sheet.Print(QString());
    } catch (const NoPrinterError &error) {
        if (offerPdfInstead(window, error.message()))
            SaveSheetAsPdf(window, sheet, title);
        return;
    }
    reportRefusedJob(window, sheet, printer.printerName(), title);
}

void PrintSheetWithDialog(QWidget *window, RichTextView &sheet, const QString &title,
                          bool &fitToPageWidth)
{
    QPrinter printer(QPrinter::HighResolution);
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
    auto *fit = new QCheckBox(QStringLiteral("Dopasuj do szerokości strony"), options);
    fit->setObjectName(QStringLiteral("fitToPageWidth"));
    fit->setChecked(fitToPageWidth);
    auto *layout = new QVBoxLayout(options);
    layout->addWidget(fit);
    layout->addStretch();
    dialog.setOptionTabs({options});
#endif
    if (dialog.exec() != QDialog::Accepted)
        return;
#ifndef Q_OS_WIN
    fitToPageWidth = fit->isChecked();
#endif
    const auto print = [&](QPrinter &to) {
        if (fitToPageWidth)
            sheet.PrintFitToPageWidth(QString(), to);
        else
            sheet.Print(QString(), to);
    };
    // Qt's own output to a file is a PDF; it goes through the same checked path as a save.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        const PdfSaveResult result = PrintToPdfFile(printer, path, print);
        if (!result.saved)
            throw PrintError(PdfSaveFailure(path, result.reason));
        return;
    }
    const QString printerName = printer.printerName();
    if (!queueAccepts(window, sheet, printerName, title))
        return;
    print(printer);
    reportRefusedJob(window, sheet, printerName, title);
}

void SaveSheetAsPdf(QWidget *window, RichTextView &sheet, const QString &title)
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const PdfSaveResult result = WriteSheetPdf(sheet, title, path);
    if (!result.saved)
        throw PrintError(PdfSaveFailure(path, result.reason));
}

void OpenLink(const QString &urlText)
{
    // Never through a shell: the address goes to the desktop's handler of its scheme.
    if (const std::optional<QUrl> url = LinkTarget(urlText))
        QDesktopServices::openUrl(*url);
}
