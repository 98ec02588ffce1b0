// Any bytes into the reader in text-only mode, with the limits lowered: into a document, and
// into the text sink as the search reads the sheets, which must give the document's text and
// paragraphs. An odd first byte marks the pictures' places; with its third bit too, the
// pictures' legends are read, which changes no text, and each stands at its picture's mark.
// Each way of skipping a group (the processor's widest is the one the reader takes) must end
// the groups of the same bytes where the plain way does.
#include "FuzzGuiApplication.h"
#include "FuzzLimits.h"
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfTokenizer.h"
#include "platform/richedit/TextSink.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    static const std::vector<RtfTokenizer::GroupEndPath> skips = RtfTokenizer::groupEndPaths();
    const std::string_view raw(reinterpret_cast<const char *>(data), size);
    int groupsTried = 0;
    for (size_t at = 0; at < size && groupsTried < 8; ++at) {
        if (raw[at] != '{')
            continue;
        ++groupsTried;
        const size_t end = skips.front().find(raw, at + 1);
        for (const RtfTokenizer::GroupEndPath &skip : skips) {
            if (skip.find(raw, at + 1) != end)
                __builtin_trap();
        }
    }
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
