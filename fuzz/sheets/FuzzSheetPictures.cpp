// Arbitrary bytes as a written sheet: reading its pictures either succeeds or ends in a
// PictureError. A metafile picture read must wrap again and read back to the same bitmap.
#include "FormulaPicture.h"
#include "SheetPictures.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<FormulaPictures> pictures;
    try {
        pictures = SheetPictures::read(rtf);
    } catch (const PictureError &) {
        return 0;
    }
    for (const FormulaPictures &p : pictures) {
        if (SheetPictures::readMetafile(FormulaPicture::metafile(p.screen)) != p.screen)
            std::abort();
    }
    return 0;
}
