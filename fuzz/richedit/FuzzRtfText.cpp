// Any bytes into the reader in text-only mode, with the limits lowered: into a document, and
// into the text sink as the search reads the sheets, which must give the document's text and
// paragraphs. An odd first byte marks the pictures' places; with its third bit too, the
// pictures' legends are read, which changes no text, and each stands at its picture's mark.
#include "FuzzGuiApplication.h"
#include "FuzzLimits.h"
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/TextSink.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!bytes.startsWith("{\\rtf"))
        bytes = "{\\rtf1 " + bytes;
    QTextDocument document;
    RtfReadOptions options;
    options.allowObjects = false;
    options.pictureMarks = size > 0 && (data[0] & 1);
    options.pictureText = size > 0 && (data[0] & 4);
    options.limits = fuzzLimits();
    TextSink sink;
    try {
        RtfReader::read(bytes, document, options);
        RtfReader::read(bytes, sink, options);
    } catch (const RtfError &) {
        return 0;
    }
    // Text-only reading never shows a picture.
    if (!options.pictureMarks &&
        DocumentDump::text(document).contains(QChar::ObjectReplacementCharacter))
        __builtin_trap();
    if (sink.text() != document.toRawText() ||
        sink.paragraphs().size() != size_t(document.blockCount()))
        __builtin_trap();
    std::size_t i = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i) {
        const TextParagraph &paragraph = sink.paragraphs()[i];
        if (paragraph.position != block.position() || paragraph.length != block.length() - 1)
            __builtin_trap();
    }
    int previous = -1;
    for (const TextPicture &picture : sink.pictures()) {
        if (!options.pictureText || picture.position <= previous ||
            picture.position >= sink.text().size() ||
            sink.text().at(picture.position) != QChar::ObjectReplacementCharacter)
            __builtin_trap();
        previous = picture.position;
    }
    return 0;
}
