// Arbitrary bytes as the sheets' source text: reading either succeeds or ends in a
// SourceError, and every sheet read can be written (or is refused with a SourceError).
#include "SheetDocument.h"
#include "SheetSource.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<SheetSource> sheets;
    try {
        sheets = SheetSources::parse(text);
    } catch (const SourceError &) {
        return 0;
    }
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const SheetSource &s : sheets) {
        try {
            const QByteArray rtf =
                SheetDocument::write(s, QList<QImage>(s.formulas().size(), picture));
            for (const char c : rtf) {
                if (uchar(c) >= 0x80)
                    std::abort();
            }
            SheetDocument::paragraphTexts(s);
        } catch (const SourceError &) {
        }
    }
    return 0;
}
