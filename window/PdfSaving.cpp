#include "PdfSaving.h"

#include "PagePrinting.h"
#include "PdfFileCheck.h"
#include "SaveThroughTemporary.h"
#include "platform/richedit/RtfError.h"
#include "platform/richview/RichTextView.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

// Why a file could not be begun or came out cut short: Qt's writer does not say, the file
// system's free space does; `otherwise` where there is room.
QString failureReason(const QString &path, const QString &otherwise)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    constexpr qint64 NearlyFull = 1024 * 1024;
    if (storage.isValid() && storage.bytesAvailable() < NearlyFull)
        return QStringLiteral("brak miejsca na dysku");
    return otherwise;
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
        // The writer could not even begin: the file could not be opened or its first bytes
        // written (on a full disk, the page layout's painter fails at its start).
        return {false,
                failureReason(file.TemporaryPath(), QStringLiteral("nie można utworzyć pliku"))};
    }
    if (!PdfFileIsWhole(file.TemporaryPath()))
        return {false,
                failureReason(file.TemporaryPath(),
                              QStringLiteral("zapis został przerwany, plik byłby niepełny"))};
    if (!file.Commit())
        return {false, file.Error()};
    return {true, QString()};
}

PdfSaveResult WriteSheetPdf(RichTextView &sheet, const QString &title, const QString &path)
{
    TopicsToPrint topics = SheetToPrint(sheet, title);
    return WriteTopicsPdf(topics, {true, false, title}, path);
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
