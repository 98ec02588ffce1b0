// A PDF file written whole or not at all: the temporary file beside the target, the check of
// the written file, the save of a sheet, and the folder the save dialog suggests.

#include "window/PdfSaving.h"

#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "window/PdfFileCheck.h"
#include "window/SaveThroughTemporary.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty bytes, just like an empty file, so the tests compare
// the result with content they know.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
void write(const QString &path, const QByteArray &bytes)
{
    // The file closes when the function returns, so whoever reads the path next finds all the
    // bytes on it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Only the files the test made itself: no temporary file is left beside them.
QStringList filesIn(const QString &folder)
{
    // Hidden and System widen the listing, so that a leftover with a leading dot or a special file
    // would be seen too.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(SaveThroughTemporary, TheOldFileStaysUntilTheNewOneIsCommitted)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("arkusz.pdf"));
    write(target, "old content");
    // Set explicitly so that the permission check after Commit does not depend on the umask of
    // whoever runs the test.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    {
        // This object leaves its scope without Commit, so its destructor has to remove the
        // temporary file and leave the target alone; both are checked after the brace.
        SaveThroughTemporary file(target);
        ASSERT_TRUE(file.Ready()) << file.Error().toStdString();
        // The same folder means the same file system, which a rename over the target needs.
        EXPECT_EQ(QFileInfo(file.TemporaryPath()).absolutePath(), folder.path());
        write(file.TemporaryPath(), "never committed");
        EXPECT_EQ(contentOf(target), "old content");
    }
    EXPECT_EQ(contentOf(target), "old content");
    EXPECT_EQ(filesIn(folder.path()), QStringList {"arkusz.pdf"});

    SaveThroughTemporary file(target);
    ASSERT_TRUE(file.Ready());
    write(file.TemporaryPath(), "new content");
    ASSERT_TRUE(file.Commit()) << file.Error().toStdString();
    EXPECT_EQ(contentOf(target), "new content");
#ifdef Q_OS_UNIX
    // On Unix, permissions() also reports the current user's rights as ReadUser and WriteUser, so
    // the expected set is larger than the one passed to setPermissions.
    EXPECT_EQ(QFile::permissions(target),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                  QFile::ReadGroup)
        << "the old file's permissions";
#endif
    // `file` is still alive here, so the temporary file must be gone through Commit itself and not
    // through the destructor.
    EXPECT_EQ(filesIn(folder.path()), QStringList {"arkusz.pdf"});
}

#ifdef Q_OS_UNIX
TEST(SaveThroughTemporary, ALinkIsWrittenWhereItPoints)
{
    QTemporaryDir folder;
    const QString real = folder.filePath(QStringLiteral("real.pdf"));
    const QString link = folder.filePath(QStringLiteral("link.pdf"));
    write(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    // Only the link's path is given. A plain rename over that path would put a regular file in
    // place of the link and leave real.pdf with its old bytes.
    SaveThroughTemporary file(link);
    ASSERT_TRUE(file.Ready());
    write(file.TemporaryPath(), "new");
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(real), "new");
}
#endif

TEST(SaveThroughTemporary, NoPlaceForTheFileIsRefusedWithTheReason)
{
    QTemporaryDir folder;
    struct Case
    {
        QString target;
        QString error;
    };
    const QString missing = folder.filePath(QStringLiteral("brak"));
    // The expected reasons are fragments without capital or full stop, ready to be set into a
    // longer message.
    const Case cases[] = {
        {missing + QStringLiteral("/arkusz.pdf"),
         QStringLiteral("folder %1 nie istnieje").arg(QDir::toNativeSeparators(missing))},
        {folder.path(), QStringLiteral("to jest folder")},
#ifdef Q_OS_UNIX
        {QStringLiteral("/dev/full"), QStringLiteral("to nie jest zwykły plik")},
        {QStringLiteral("/dev/null"), QStringLiteral("to nie jest zwykły plik")},
#endif
    };
    for (const Case &c : cases) {
        SaveThroughTemporary file(c.target);
        EXPECT_FALSE(file.Ready()) << c.target.toStdString();
        EXPECT_EQ(file.Error(), c.error) << c.target.toStdString();
        // Commit on an object that was never ready must answer false and create nothing, which the
        // listing after the loop confirms.
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
#ifdef Q_OS_UNIX
    // With enough rights, a rename over the path would have turned the device into a regular file.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile()) << "still the device";
#endif
}

// GoogleTest builds a new fixture for each test, so every one starts with an empty folder. The
// order of the members matters: `path` is computed from `folder`, which must be declared before
// it.
class SheetPdf : public testing::Test
{
protected:
    QTemporaryDir folder;
    std::unique_ptr<TMenuGL> window = FixtureWindow();
    QString path = folder.filePath(QStringLiteral("arkusz.pdf"));
};

TEST_F(SheetPdf, AWholeFilePassesTheCheckAndEveryCutOrLostPieceFailsIt)
{
    const PdfSaveResult result = WriteSheetPdf(*window->Scena, QStringLiteral("Arkusz"), path);
    ASSERT_TRUE(result.saved) << result.reason.toStdString();
    EXPECT_EQ(filesIn(folder.path()), QStringList {"arkusz.pdf"});
    ASSERT_TRUE(PdfFileIsWhole(path));
    const QByteArray whole = contentOf(path);
    // The line feed in the pattern keeps the "xref" inside "startxref" from matching; + 1 then
    // steps from the line feed to the table itself. Without a match lastIndexOf gives -1 and
    // `table` becomes 0, which the next assertion catches.
    const qsizetype table = whole.lastIndexOf("\nxref") + 1;
    ASSERT_GT(table, 0);

    const QString broken = folder.filePath(QStringLiteral("broken.pdf"));
    // Cut short anywhere, as a full disk leaves it; a piece lost before the table or inside
    // it, as a failed write in the middle does; nothing at all.
    for (const qsizetype keep : {qsizetype(0), qsizetype(100), whole.size() / 2, table,
                                 whole.size() - 30, whole.size() - 7, whole.size() - 2}) {
        // The last cut drops just 2 bytes and leaves the whole table in place, so the check has to
        // look at the very end of the file as well.
        write(broken, whole.left(keep));
        EXPECT_FALSE(PdfFileIsWhole(broken)) << "cut at " << keep << " of " << whole.size();
    }
    // Each round drops 20 bytes and keeps the file's end. A loss before the table moves it to
    // table - 20, away from the offset noted after "startxref"; at table + 30 that offset still
    // holds, but 20 bytes, the length of one entry, are missing inside the table.
    for (const qsizetype lost : {qsizetype(10), whole.size() / 2, table + 30}) {
        write(broken, whole.left(lost) + whole.mid(lost + 20));
        EXPECT_FALSE(PdfFileIsWhole(broken)) << "a piece lost at " << lost;
    }
    // Every offset still holds here; only the bytes after the end marker give the file away.
    write(broken, whole + "trailing garbage");
    EXPECT_FALSE(PdfFileIsWhole(broken));
}

#ifdef Q_OS_UNIX
TEST_F(SheetPdf, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    write(path, "%PDF-1.4 the old file");
    const QByteArray old = contentOf(path);
    // The dialog's print to a file takes the same path as a save.
    for (const QString &target : {QStringLiteral("/dev/full"), path}) {
        QPrinter printer(QPrinter::HighResolution);
        // /dev/full is a target that SaveThroughTemporary refuses, while `path` is an ordinary
        // file for which the empty writer produces no PDF. Both must end in a reason and not in a
        // success.
        const PdfSaveResult result = PrintToPdfFile(printer, target, [](QPrinter &) {
            // A writer that stops half way: nothing written at all.
        });
        EXPECT_FALSE(result.saved) << target.toStdString();
        EXPECT_FALSE(result.reason.isEmpty());
        EXPECT_FALSE(printer.outputFileName().endsWith(QStringLiteral(".part")))
            << "the temporary name does not outlive the print";
    }
    EXPECT_EQ(contentOf(path), old);
    EXPECT_EQ(filesIn(folder.path()), QStringList {"arkusz.pdf"});
    // The reason goes in without a full stop; the message adds it.
    EXPECT_EQ(PdfSaveFailure(path, QStringLiteral("brak miejsca na dysku")),
              QStringLiteral("Nie udało się zapisać pliku PDF %1: brak miejsca na dysku.")
                  .arg(QDir::toNativeSeparators(path)));
}

TEST(SuggestedPdfPath, FallsBackToAFolderThatExistsAndStaysAbsolute)
{
    QTemporaryDir scratch;
    // The environment belongs to the whole process, so the values are kept here and put back at
    // the end for the tests that run later.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray documents = qgetenv("XDG_DOCUMENTS_DIR");
    const QString working = QDir::currentPath();
    // Unset so that HOME alone steers the suggestion, whatever the desktop running the test has
    // configured.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    struct Case
    {
        QString home;
        QString folder; // where the suggestion lands
    };
    const QString withDocuments = scratch.filePath(QStringLiteral("z-dokumentami"));
    const QString bare = scratch.filePath(QStringLiteral("pusty"));
    ASSERT_TRUE(QDir().mkpath(withDocuments + QStringLiteral("/Documents")));
    ASSERT_TRUE(QDir().mkpath(bare));
    // Three steps of falling back: the Documents folder under home, home itself when it has none,
    // and the working directory when home does not exist.
    const Case cases[] = {
        {withDocuments, withDocuments + QStringLiteral("/Documents")},
        {bare, bare},
        {scratch.filePath(QStringLiteral("brak")), working},
    };
    for (const Case &c : cases) {
        qputenv("HOME", QFile::encodeName(c.home));
        // The colon and the slash each become an underscore and the blanks stay. Left in, the
        // slash would name a subfolder "Fale: ruch".
        const QString suggested = SuggestedPdfPath(QStringLiteral("Fale: ruch/drgania"));
        EXPECT_EQ(suggested, c.folder + QStringLiteral("/Fale_ ruch_drgania.pdf"))
            << c.home.toStdString();
        EXPECT_TRUE(QDir::isAbsolutePath(suggested));
    }
    qputenv("HOME", home);
    // A null value means the variable was not set before; it then stays unset instead of coming
    // back as an empty one.
    if (!config.isNull())
        qputenv("XDG_CONFIG_HOME", config);
    if (!documents.isNull())
        qputenv("XDG_DOCUMENTS_DIR", documents);
}
#endif

} // namespace
