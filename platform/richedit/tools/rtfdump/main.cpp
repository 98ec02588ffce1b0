// rtfdump [--text] FILE: prints how the reader takes an RTF document in. With --text only
// the plain text, one paragraph a line; otherwise the paragraphs, runs and pictures with
// their formats, as the golden tests record them. FILE is a regular file of at most 256 MiB:
// a device or a FIFO is refused before it is read.
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr qint64 MaxInputBytes = qint64(256) * 1024 * 1024;

const char Usage[] = "usage: rtfdump [--text] FILE\n"
                     "  prints how the RTF reader takes FILE in: its paragraphs, runs and\n"
                     "  pictures with their formats, or with --text only its plain text\n";

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    const bool textOnly = std::any_of(
        argv + 1, argv + argc, [](const char *arg) { return std::strcmp(arg, "--text") == 0; });
    // The text needs no fonts, pictures or layout, so no GUI application; the full dump
    // decodes pictures and resolves fonts, which need one (offscreen: no display).
    std::unique_ptr<QCoreApplication> app;
    if (textOnly) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        InstallFontSubstitutes();
    }

    QStringList args = QCoreApplication::arguments().mid(1);
    args.removeAll(QStringLiteral("--text"));
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // A device would be read without end and a FIFO would wait for a writer.
    const QFileInfo info(args.first());
    if (info.exists() && !info.isFile()) {
        std::fprintf(stderr, "rtfdump: cannot read %s: not a regular file\n",
                     qPrintable(args.first()));
        return 1;
    }
    if (info.size() > MaxInputBytes) {
        std::fprintf(stderr, "rtfdump: cannot read %s: larger than %lld MiB\n",
                     qPrintable(args.first()), MaxInputBytes / (1024 * 1024));
        return 1;
    }
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "rtfdump: cannot read %s: %s\n", qPrintable(args.first()),
                     qPrintable(file.errorString()));
        return 1;
    }
    // Mapped rather than read: the sheet's bytes are scanned once, never copied.
    QByteArray read;
    QByteArrayView bytes;
    if (const uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        bytes = QByteArrayView(mapped, file.size());
    } else {
        read = file.read(MaxInputBytes);
        bytes = read;
    }
    QTextDocument document;
    try {
        RtfReadOptions options;
        options.allowObjects = !textOnly;
        RtfReader::read(bytes, document, options);
    } catch (const Exception &error) {
        std::fprintf(stderr, "rtfdump: %s: %s\n", qPrintable(args.first()), error.what());
        return 1;
    }
    const QString out = textOnly ? DocumentDump::text(document) : DocumentDump::dump(document);
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}
