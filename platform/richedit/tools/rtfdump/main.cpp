// rtfdump [--text] FILE: prints how the reader takes an RTF document in. With --text only
// the plain text, one paragraph a line; otherwise the paragraphs, runs and pictures with
// their formats, as the golden tests record them.
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    const bool textOnly = args.removeAll(QStringLiteral("--text")) > 0;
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
    const QByteArray bytes = file.readAll();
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
