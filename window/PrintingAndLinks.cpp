#include "PrintingAndLinks.h"

#include "FormLook.h"
#include "LinkTarget.h"
#include "SheetWindow.h"
#include "platform/richedit/RtfError.h"
#include "platform/richview/RichTextView.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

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

// The page a PDF file gets: the default printer's paper and printable area, so the file looks
// like the printed sheet; without a printer, Qt's own page with its margins as the printable area.
QPageLayout pdfPageLayout()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter model(info, QPrinter::HighResolution);
        return model.pageLayout();
    }
    QPrinter model(QPrinter::HighResolution);
    model.setOutputFormat(QPrinter::PdfFormat);
    QPageLayout layout = model.pageLayout();
    layout.setUnits(QPageLayout::Point);
    return QPageLayout(layout.pageSize(), layout.orientation(), layout.margins(),
                       QPageLayout::Point, layout.margins());
}

QString suggestedPdfName(const QString &title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString name = title.trimmed();
    // A name the file systems of all the desktops take.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("Wzornik");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

} // namespace

void PrintSheet(QWidget *window, RichTextView &sheet, const QString &title)
{
    try {
        // An empty title: the print job takes the view's default name.
        sheet.Print(QString());
    } catch (const NoPrinterError &error) {
        if (offerPdfInstead(window, error.message()))
            SaveSheetAsPdf(window, sheet, title);
    }
}

void PrintSheetWithDialog(QWidget *window, RichTextView &sheet, const QString &title,
                          bool &fitToPageWidth)
{
#ifdef Q_OS_WIN
    // The system's print dialog shows nothing at all without a printer: the box the Print
    // button shows then offers the PDF instead here too.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        if (offerPdfInstead(window, QStringLiteral("Brak drukarki.")))
            SaveSheetAsPdf(window, sheet, title);
        return;
    }
#else
    Q_UNUSED(title);
#endif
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
    fitToWindow(dialog, window);
    if (dialog.exec() != QDialog::Accepted)
        return;
#ifndef Q_OS_WIN
    fitToPageWidth = fit->isChecked();
#endif
    if (fitToPageWidth)
        sheet.PrintFitToPageWidth(QString(), printer);
    else
        sheet.Print(QString(), printer);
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
    const QString suggested = suggestedPdfName(title);
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(suggested);
    fitToWindow(dialog, window);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(pdfPageLayout());
    printer.setCreator(QStringLiteral("Wzornik"));
    try {
        sheet.Print(title, printer);
    } catch (const PrintError &) {
        throw PrintError(QStringLiteral("Nie udało się zapisać pliku PDF %1.")
                             .arg(QDir::toNativeSeparators(path)));
    }
}

void OpenLink(const QString &urlText)
{
    // Never through a shell: the address goes to the desktop's handler of its scheme.
    if (const std::optional<QUrl> url = LinkTarget(urlText))
        QDesktopServices::openUrl(*url);
}
