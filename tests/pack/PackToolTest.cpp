// wzornik-pack on a small catalogue made for the test: each item packed at level 9 exactly as
// zlib makes it, in catalogue order, with the persisted values and totals; the dependency list
// for the build; a document that cannot be read failing the step; the dump; bad input refused.
#include "content/tools/pack/Catalogue.h"
#include "content/tools/pack/RegularFile.h"
#include "store/DaneForm.h"
#include "tests/store/FormRecords.h"
#include "tests/store/SheetLikeDocument.h"
#include "tests/store/StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <gtest/gtest.h>

namespace {

struct PackRun
{
    int exitCode;
    QString out, err;
};

// The tool under a point locale, so that the comma must come from the tool itself.
PackRun runPack(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WZORNIK_PACK), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    // A Windows program's text output ends its lines with CR LF.
    const auto text = [](const QByteArray &bytes) {
        return QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    return {process.exitCode(), text(process.readAllStandardOutput()),
            text(process.readAllStandardError())};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

struct Document
{
    const char *store;
    const char *name;
    const char *file;
    QByteArray bytes; // empty: not there
};

class PackToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QByteArray catalogue = "# store, name, file\n";
        for (const Document &d : documents) {
            catalogue += QByteArray(d.store) + '\t' + d.name + '\t' + d.file + '\n';
            if (!d.bytes.isEmpty())
                writeFile(dir.filePath(QString::fromUtf8(d.file)), d.bytes);
        }
        writeFile(cataloguePath(), catalogue);
    }
    QString cataloguePath() const { return dir.filePath(QStringLiteral("catalogue.txt")); }
    QString formPath() const { return dir.filePath(QStringLiteral("MenuGL.form")); }

    QTemporaryDir dir;
    const QList<Document> documents = {
        {"Dane", "Elektrostatyka", "Elektrostatyka.rtf", SheetLikeDocument(60000, 11)},
        {"Dane", "Prąd stały", "Prąd stały.rtf", SheetLikeDocument(884, 12)},
        {"Dane", "Fale", "Fale.rtf", QByteArray("{\\rtf1 x}\r\n") + '\0'},
        {"Dane2", "Info", "1.rtf", SheetLikeDocument(20000, 13)},
    };
};

TEST_F(PackToolTest, PacksEachDocumentAtLevelNineInCatalogueOrder)
{
    const PackRun run = runPack({cataloguePath(), formPath()});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("4 documents packed"))) << qPrintable(run.err);

    const QByteArray form = readFile(formPath());
    const QList<StoreRecord> stores = parseForm(form);
    ASSERT_EQ(stores.size(), 2);
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    int next = 0;
    for (const StoreRecord &store : stores) {
        qint64 originalSize = 0, size = 0;
        for (const QList<Property> &item : store.items) {
            const Document &d = documents[next++];
            SCOPED_TRACE(d.name);
            EXPECT_EQ(store.name, QLatin1String(d.store));
            EXPECT_EQ(namesOf(item),
                      QStringList({"Compression", "Tag", "Name", "FileName", "FileSize", "Size",
                                   "Ratio", "StoredItem"}));
            EXPECT_EQ(find(item, "Compression")->value.text, QStringLiteral("clMax"));
            EXPECT_EQ(find(item, "Tag")->value.integer, 0);
            EXPECT_EQ(find(item, "Name")->value.text, QString::fromUtf8(d.name));
            EXPECT_EQ(find(item, "FileName")->value.text, QString::fromUtf8(d.file));
            EXPECT_EQ(find(item, "FileSize")->value.integer, d.bytes.size());
            const QByteArrayView stored = find(item, "StoredItem")->value.binary;
            const qint64 n = find(item, "Size")->value.integer;
            EXPECT_EQ(stored.size(), n + 4);
            EXPECT_EQ(stored.first(4).toByteArray(), le32(quint32(n)));
            EXPECT_EQ(stored.sliced(4, 2).toByteArray(), QByteArray("\x78\xda"));
            EXPECT_EQ(stored.sliced(4).toByteArray(), packedContent(d.bytes, 9));
            const QString ratio = find(item, "Ratio")->value.text;
            EXPECT_EQ(ratio, RatioText(n, d.bytes.size(), polish));
            EXPECT_TRUE(ratio.contains(u',')) << qPrintable(ratio);
            originalSize += d.bytes.size();
            size += n;
        }
        EXPECT_EQ(find(store.properties, "OriginalSize")->value.integer, originalSize);
        EXPECT_EQ(find(store.properties, "Size")->value.integer, size);
        EXPECT_EQ(find(store.properties, "Ratio")->value.text,
                  RatioText(size, originalSize, polish));
    }
    EXPECT_EQ(stores[0].items.size(), 3);

    // And the store reads it back, unpacking each document.
    TDane dane, dane2;
    ReadStoresFromForm(form, {{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
    EXPECT_EQ(documentOf(*dane.ItemByName(QStringLiteral("PRĄD STAŁY"))), documents[1].bytes);
    EXPECT_EQ(documentOf(*dane2.ItemByName(QStringLiteral("Info"))), documents[3].bytes);
}

// The dependency list names the form, the catalogue and every document, spaces escaped as
// make and Ninja read them.
TEST_F(PackToolTest, WritesWhatTheFormIsMadeFromForTheBuild)
{
    const QString depfile = dir.filePath(QStringLiteral("MenuGL.form.d"));
    const PackRun run =
        runPack({QStringLiteral("--depfile"), depfile, cataloguePath(), formPath()});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    auto escaped = [](QString path) {
        return path.replace(u' ', QStringLiteral("\\ "));
    };
    QString expected = escaped(formPath()) + u':';
    for (const QString &input :
         {cataloguePath(), dir.filePath(QStringLiteral("Elektrostatyka.rtf")),
          dir.filePath(QStringLiteral("Prąd stały.rtf")), dir.filePath(QStringLiteral("Fale.rtf")),
          dir.filePath(QStringLiteral("1.rtf"))})
        expected += QStringLiteral(" \\\n  ") + escaped(input);
    EXPECT_EQ(QString::fromUtf8(readFile(depfile)), expected + u'\n');
}

// A document the catalogue lists but that cannot be read fails the step: exit status 1, a
// message naming each such file, and no form, not even the one an earlier run left.
TEST_F(PackToolTest, ADocumentThatCannotBeReadFailsTheStep)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &path)> spoil;
    };
    const Case cases[] = {
        {"missing",
         [](const QString &path) {
             ASSERT_TRUE(QFile::remove(path));
         }},
        {"a folder",
         [](const QString &path) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QDir().mkdir(path));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QString catalogue = scratch.filePath(QStringLiteral("catalogue.txt"));
        const QString form = scratch.filePath(QStringLiteral("MenuGL.form"));
        ASSERT_TRUE(QFile::copy(cataloguePath(), catalogue));
        for (const Document &d : documents)
            writeFile(scratch.filePath(QString::fromUtf8(d.file)), d.bytes);
        ASSERT_EQ(runPack({catalogue, form}).exitCode, 0);
        ASSERT_TRUE(QFile::exists(form));

        c.spoil(scratch.filePath(QStringLiteral("Prąd stały.rtf")));
        c.spoil(scratch.filePath(QStringLiteral("1.rtf")));
        const PackRun run = runPack({catalogue, form});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Prąd stały.rtf (catalogue line 3)")))
            << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("1.rtf (catalogue line 5)")))
            << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral("Fale.rtf"))) << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(form));
    }
}

TEST_F(PackToolTest, DumpPrintsTheForm)
{
    ASSERT_EQ(runPack({cataloguePath(), formPath()}).exitCode, 0);
    const PackRun run = runPack({QStringLiteral("--dump"), formPath()});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    for (const char *line :
         {"object MenuGL: TMenuGL\n", "  object Dane2: TDane\n",
          "        Name = Utf8String \"Prąd stały\"\n", "        Compression = Ident clMax\n",
          "        FileSize = Int16 884\n", "        StoredItem = Binary "})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line;

    QByteArray broken = readFile(formPath());
    broken.chop(10);
    writeFile(formPath(), broken);
    const PackRun failed = runPack({QStringLiteral("--dump"), formPath()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Stream read error"))) << qPrintable(failed.err);
    EXPECT_TRUE(failed.out.startsWith(QStringLiteral("TPF0\nobject MenuGL: TMenuGL\n")));
}

TEST_F(PackToolTest, RefusesBadInput)
{
    writeFile(dir.filePath(QStringLiteral("bad.txt")), "Dane\tFale\tFale.rtf\nDane\tbez pliku\n");
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {{dir.filePath(QStringLiteral("bad.txt")), formPath()}, 1, "bad.txt: catalogue line 2"},
        {{dir.filePath(QStringLiteral("none.txt")), formPath()}, 1, "cannot read"},
        {{QStringLiteral("--dump")}, 2, "usage"},
        {{}, 2, "usage"},
    };
    for (const Case &c : cases) {
        const PackRun run = runPack(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << qPrintable(run.err);
    }
    EXPECT_FALSE(QFile::exists(formPath()));
}

#ifdef Q_OS_UNIX
// What is no regular file is refused, named with the reason, before it is read: a document
// over 2 GiB (sparse here, so nothing is written), a device that never ends, a FIFO that would
// hang the tool; as the output, a FIFO stays a FIFO.
TEST_F(PackToolTest, ReadsAndWritesOnlyRegularFilesOfBoundedSize)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case
    {
        const char *what;
        std::function<void(const QString &document)> spoil;
        QStringList arguments;
        QString message;
    };
    const QString document = dir.filePath(QStringLiteral("Fale.rtf"));
    const QString listed = document + QStringLiteral(" (catalogue line 4): ");
    const Case cases[] = {
        {"over 2 GiB",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(MaxPackInput + 1));
         },
         {cataloguePath(), formPath()},
         listed + QStringLiteral("larger than 2048 MiB (2147483649 bytes)")},
        {"a device",
         [](const QString &path) {
             QFile::remove(path);
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
         },
         {cataloguePath(), formPath()},
         listed + QStringLiteral("not a regular file (a device)")},
        {"a FIFO",
         [](const QString &path) {
             QFile::remove(path);
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         {cataloguePath(), formPath()},
         listed + QStringLiteral("not a regular file (a FIFO)")},
        {"a device as the catalogue",
         [](const QString &) {},
         {QStringLiteral("/dev/zero"), formPath()},
         QStringLiteral("cannot read /dev/zero: not a regular file (a device)")},
        {"a FIFO as the output",
         [](const QString &) {},
         {cataloguePath(), fifo},
         QStringLiteral("cannot write %1: not a regular file (a FIFO)").arg(fifo)},
    };
    const QByteArray bytes = readFile(document);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(document);
        const PackRun run = runPack(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(formPath()));
        QFile::remove(document);
        writeFile(document, bytes);
    }
    EXPECT_EQ(QFileInfo(fifo).isFile(), false) << "the FIFO is not replaced";
    EXPECT_TRUE(QFileInfo::exists(fifo));
}
#endif

TEST(Catalogue, ParsesLinesAndNotes)
{
    const QList<CatalogueEntry> entries = ParseCatalogue(
        "# notes\r\n\nDane\tRuch po okręgu\tRuch po okręgu.rtf\r\nDane2\tInfo\t1.rtf");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("Ruch po okręgu"));
    EXPECT_EQ(entries[0].file, QStringLiteral("Ruch po okręgu.rtf"));
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].store, QStringLiteral("Dane2"));
    for (const char *bad : {"Dane\tFale", "Dane\t\tFale.rtf", "Dane\tFale\tFale.rtf\textra"})
        EXPECT_THROW(ParseCatalogue(bad), ECatalogueError) << bad;
}

} // namespace
