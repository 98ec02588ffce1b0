// Any bytes into the reader with pictures; the document is then laid out, dumped and
// searched for links, as the sheet view does with it. The limits are lowered. An odd first
// byte reads as the view does, each PNG checked and decoded only when drawn, and the
// document is then painted, which decodes them.
#include "FuzzGuiApplication.h"
#include "FuzzLimits.h"
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/LinkDetector.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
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
    const bool asTheView = size > 0 && (data[0] & 1);
    options.decodePngWhenDrawn = asTheView;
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
    if (asTheView) {
        QImage canvas(280, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        document.drawContents(&painter, QRectF(0, 0, 280, 200));
    }
    return 0;
}
