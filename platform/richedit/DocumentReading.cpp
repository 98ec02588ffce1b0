#include "DocumentReading.h"

#include "platform/core/Cp1250.h"

#include <QStringDecoder>
#include <QTextDocument>

void ReadDocument(const QByteArray &bytes, QTextDocument &document, const RtfReadOptions &options)
{
    if (RtfReader::isRtf(bytes)) {
        RtfReader::read(bytes, document, options);
        return;
    }
    // Not RTF: plain text, UTF-8 when it is valid, else the sheets' code page (our own table:
    // Qt built without ICU, as for Windows, has no converter for it).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Cp1250::decode(bytes);
    document.setPlainText(text);
}
