// Writes the about sheet:  wzornik-about content/sheets/1.rtf
#include "AboutDocument.h"

#include <QFile>

#include <cstdio>
#include <exception>

using namespace AboutWriter;

int main(int argc, char **argv)
{
    // The exit code is 2 for a wrong argument count, 1 for a failed write or a caught exception,
    // and 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.rtf\n", argv[0]);
        return 2;
    }
    try {
        // The document is built before the output is opened, since opening truncates: an exception
        // here comes before that.
        const QByteArray document = AboutDocument::write();
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
            return 1;
        }
        std::printf("%s: %lld bytes\n", argv[1], static_cast<long long>(document.size()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
