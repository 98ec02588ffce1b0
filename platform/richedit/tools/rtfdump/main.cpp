// rtfdump [--text] FILE: prints how the reader takes an RTF document in. With --text only
// the plain text, one paragraph a line; otherwise the paragraphs, runs and pictures with
// their formats, as the golden tests record them.
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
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
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: rtfdump [--text] FILE\n");
        return 2;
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
        read = file.readAll();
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
