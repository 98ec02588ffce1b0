// Any bytes into the reader in text-only mode, as the search reads the sheets, with the
// limits lowered.
#include "FuzzGuiApplication.h"
#include "FuzzLimits.h"
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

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
    options.limits = fuzzLimits();
    try {
        RtfReader::read(bytes, document, options);
    } catch (const RtfError &) {
        return 0;
    }
    // Text-only reading never shows a picture.
    if (DocumentDump::text(document).contains(QChar::ObjectReplacementCharacter))
        __builtin_trap();
    return 0;
}
