// wzornik-pack CATALOGUE OUT: packs the catalogue's documents into the form resource OUT.
// wzornik-pack --dump FILE: prints a form resource as text.
// Documents the catalogue lists but that are not there yet are skipped with a warning.

#include "content/tools/pack/ContentPacker.h"
#include "platform/streaming/ComponentDumper.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: wzornik-pack CATALOGUE OUT\n       wzornik-pack --dump FILE\n", stderr);
    return 2;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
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

int pack(const QString &cataloguePath, const QString &outPath)
{
    const QList<CatalogueEntry> entries = ParseCatalogue(readFile(cataloguePath));
    const PackResult result = PackCatalogue(entries, QFileInfo(cataloguePath).dir());
    for (const QString &file : result.missing)
        std::fprintf(stderr, "wzornik-pack: warning: %s is missing, its item is left out\n",
                     qUtf8Printable(file));
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(result.form) != result.form.size() ||
        !out.commit())
        throw Exception(QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));
    std::fprintf(stderr, "wzornik-pack: %d of %d documents packed into %s (%lld bytes)\n",
                 result.packed, int(entries.size()), qUtf8Printable(outPath),
                 static_cast<long long>(result.form.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("--dump"))
            return dump(args[1]);
        if (args.size() == 2 && !args[0].startsWith(QLatin1String("--")))
            return pack(args[0], args[1]);
        return usage();
    } catch (const Exception &error) {
        std::fprintf(stderr, "wzornik-pack: %s\n", error.what());
        return 1;
    }
}
