// Checks the content set and prints its figures:
//   wzornik-content-check SHEETS_DIR FORM [--readme content/README.md]
// With --readme the figures and the reference table are also written between their markers in
// the README's figures section.
// The exit status is 1 when the checker finds a fault.
#include "ContentChecker.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace ContentCheck;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 5 && args[3] == QLatin1String("--readme"))) {
        std::fprintf(stderr, "usage: %s SHEETS_DIR FORM [--readme README.md]\n", argv[0]);
        return 2;
    }
    const ContentReport report = ContentChecker::run(args[1], args[2]);
    const QString table = ContentChecker::table(report);
    std::fputs(table.toUtf8().constData(), stdout);
    const QStringList faults = report.allFaults();
    for (const QString &f : faults)
        std::fprintf(stderr, "%s\n", f.toUtf8().constData());

    if (args.size() == 5) {
        QFile readme(args[4]);
        if (!readme.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[4]);
            return 2;
        }
        QByteArray text = readme.readAll();
        readme.close();
        if (!ContentChecker::replaceBetween(text, ContentChecker::BeginMarker,
                                            ContentChecker::EndMarker, table) ||
            !ContentChecker::replaceBetween(text, ContentChecker::ReferenceBeginMarker,
                                            ContentChecker::ReferenceEndMarker,
                                            ContentChecker::referenceTable())) {
            std::fprintf(stderr, "%s lacks the markers %s ... %s or %s ... %s\n", argv[4],
                         ContentChecker::BeginMarker, ContentChecker::EndMarker,
                         ContentChecker::ReferenceBeginMarker, ContentChecker::ReferenceEndMarker);
            return 2;
        }
        if (!readme.open(QIODevice::WriteOnly) || readme.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", argv[4]);
            return 2;
        }
    }
    return faults.isEmpty() ? 0 : 1;
}
