#include "PdfSaving.h"

#include "PdfFileCheck.h"
#include "SaveThroughTemporary.h"
#include "platform/richedit/RichTextView.h"
#include "platform/richedit/RtfError.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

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

// Why a file came out cut short: Qt's writer does not say, the file system's free space does.
QString incompleteReason(const QString &path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    constexpr qint64 NearlyFull = 1024 * 1024;
    if (storage.isValid() && storage.bytesAvailable() < NearlyFull)
        return QStringLiteral("brak miejsca na dysku");
    return QStringLiteral("zapis został przerwany, plik byłby niepełny");
}

} // namespace

PdfSaveResult PrintToPdfFile(QPrinter &printer, const QString &path,
                             const std::function<void(QPrinter &)> &print)
{
    SaveThroughTemporary file(path);
    if (!file.Ready())
        return {false, file.Error()};
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file.TemporaryPath());
    struct RestoreName
    {
        QPrinter &printer;
        const QString &path;
        ~RestoreName() { printer.setOutputFileName(path); }
    } restore {printer, path};
    try {
        print(printer);
    } catch (const PrintError &) {
        // The writer could not even begin: the file could not be opened.
        return {false, QStringLiteral("nie można utworzyć pliku")};
    }
    if (!PdfFileIsWhole(file.TemporaryPath()))
        return {false, incompleteReason(file.TemporaryPath())};
    if (!file.Commit())
        return {false, file.Error()};
    return {true, QString()};
}

PdfSaveResult WriteSheetPdf(RichTextView &sheet, const QString &title, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(pdfPageLayout());
    printer.setCreator(QStringLiteral("Wzornik"));
    return PrintToPdfFile(printer, path, [&](QPrinter &p) { sheet.Print(title, p); });
}

QString PdfSaveFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("Nie udało się zapisać pliku PDF %1: %2.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
}

QString SuggestedPdfPath(const QString &title)
{
    QString folder = QDir::rootPath();
    for (const QString &candidate :
         {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(),
          QDir::currentPath()}) {
        if (!candidate.isEmpty() && QDir(candidate).exists()) {
            folder = candidate;
            break;
        }
    }
    QString name = title.trimmed();
    // A name the file systems of all the desktops take.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("Wzornik");
    return QDir(QDir(folder).absolutePath()).filePath(name + QStringLiteral(".pdf"));
}
