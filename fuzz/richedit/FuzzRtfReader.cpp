// Any bytes into the reader with pictures; the document is then laid out, dumped and
// searched for links, as the sheet view does with it. The limits are lowered.
#include "FuzzGuiApplication.h"
#include "FuzzLimits.h"
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/LinkDetector.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

#include <QAbstractTextDocumentLayout>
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
    options.limits = fuzzLimits();
    try {
        RtfReader::read(bytes, document, options);
    } catch (const RtfError &) {
        return 0;
    }
    PicturePlaceholder::registerWith(document);
    LinkDetector::markLinks(document);
    document.setTextWidth(280);
    (void)document.documentLayout()->documentSize();
    (void)DocumentDump::dump(document);
    return 0;
}
