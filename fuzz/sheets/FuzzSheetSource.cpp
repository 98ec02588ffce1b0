// Arbitrary bytes as the sheets' source text: reading either succeeds or ends in a
// SourceError, its quantities' symbols and units are checked (SiUnit reads each unit), and every
// sheet read can be written (or is refused with a SourceError), its formulas' TeX turned into
// linear text on the way.
#include "DensePng.h"
#include "FormulaQuantities.h"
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
    try {
        FormulaQuantities::check(sheets);
    } catch (const SourceError &) {
    }
    QImage screen(4, 4, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QImage dense(16, 16, QImage::Format_Indexed8);
    dense.setColorTable({qRgb(255, 255, 255)});
    dense.fill(0);
    const FormulaPictures picture {screen, DensePng::encode(dense, 15120)};
    for (const SheetSource &s : sheets) {
        try {
            const QByteArray rtf =
                SheetDocument::write(s, QList<FormulaPictures>(s.formulas().size(), picture));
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
