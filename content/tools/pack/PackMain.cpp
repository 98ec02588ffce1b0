// wzornik-pack [--depfile DEPFILE] CATALOGUE OUT: packs the catalogue's documents into the
// form resource OUT, and writes DEPFILE, the make-style list of what OUT was made from, so
// that the build depends on every document the catalogue lists.
// wzornik-pack --dump FILE: prints a form resource as text.
// A document the catalogue lists but that cannot be read fails the step: exit status 1, a
// message naming the file and the reason, and no OUT (a stale one is removed). Only regular
// files are read (at most 2 GiB each) and written.

#include "content/tools/pack/ContentPacker.h"
#include "content/tools/pack/RegularFile.h"
#include "platform/streaming/ComponentDumper.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: wzornik-pack [--depfile DEPFILE] CATALOGUE OUT\n"
               "       wzornik-pack --dump FILE\n",
               stderr);
    return 2;
}

QByteArray readFile(const QString &path)
{
    QByteArray bytes;
    if (const QString problem = ReadRegularFile(path, bytes); !problem.isEmpty())
        throw Exception(QStringLiteral("cannot read %1: %2").arg(path, problem));
    return bytes;
}

int dump(const QString &path)
{
    const QByteArray form = readFile(path);
    ComponentDumper dumper;
    try {
        std::fputs(dumper.dump(form).toUtf8().constData(), stdout);
    } catch (const Exception &) {
        std::fputs(dumper.partialText().toUtf8().constData(), stdout);
        throw;
    }
    return 0;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A device or a FIFO would be replaced by a regular file.
    if (const QString problem = OutputPathProblem(path); !problem.isEmpty())
        throw Exception(QStringLiteral("cannot write %1: %2").arg(path, problem));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Exception(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
}

// A path in a make-style dependency list: spaces, '#' and '$' escaped.
QByteArray depfilePath(const QString &path)
{
    QByteArray escaped;
    for (const char c : QFileInfo(path).absoluteFilePath().toUtf8()) {
        if (c == ' ' || c == '#')
            escaped += '\\';
        else if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

void pack(const QString &cataloguePath, const QString &outPath, const QString &depfile)
{
    QList<CatalogueEntry> entries;
    try {
        entries = ParseCatalogue(readFile(cataloguePath));
    } catch (const ECatalogueError &error) {
        throw Exception(QStringLiteral("%1: %2").arg(cataloguePath, error.message()));
    }
    const PackResult result = PackCatalogue(entries, QFileInfo(cataloguePath).dir());
    writeFile(outPath, result.form);
    if (!depfile.isEmpty()) {
        QByteArray rule = depfilePath(outPath) + ':';
        for (const QString &input : QStringList(cataloguePath) + result.documents)
            rule += " \\\n  " + depfilePath(input);
        writeFile(depfile, rule + '\n');
    }
    std::fprintf(stderr, "wzornik-pack: %d documents packed into %s (%lld bytes)\n",
                 int(result.documents.size()), qUtf8Printable(outPath),
                 static_cast<long long>(result.form.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("--dump"))
            return dump(args[1]);
        QString depfile;
        QStringList files = args;
        if (files.size() == 4 && files[0] == QLatin1String("--depfile")) {
            depfile = files[1];
            files = files.mid(2);
        }
        if (files.size() != 2 || files[0].startsWith(QLatin1String("--")))
            return usage();
        try {
            pack(files[0], files[1], depfile);
        } catch (...) {
            // The build must not go on with a form made from other documents; only a regular
            // file is removed, never a device given as the output.
            if (OutputPathProblem(files[1]).isEmpty())
                QFile::remove(files[1]);
            throw;
        }
        return 0;
    } catch (const Exception &error) {
        std::fprintf(stderr, "wzornik-pack: %s\n", error.what());
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "wzornik-pack: %s\n", error.what());
        return 1;
    }
}
