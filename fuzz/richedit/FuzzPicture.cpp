// Picture data into the decoders. The first byte picks the kind (metafile, DIB, PNG,
// JPEG), the second the size to scale to; the rest is the picture. The limits are lowered.
#include "FuzzGuiApplication.h"
#include "FuzzLimits.h"
#include "platform/richedit/PictureDecoder.h"
#include "platform/richedit/PictureError.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    ensureGuiApplication();
    const PictureKind kinds[] = {PictureKind::WindowsMetafile, PictureKind::Dib, PictureKind::Png,
                                 PictureKind::Jpeg};
    const PictureKind kind = kinds[data[0] % 4];
    const QSize target = data[1] == 0 ? QSize() : QSize(data[1] % 64 + 1, data[1] / 64 + 1);
    try {
        const DecodedPicture picture =
            PictureDecoder::decode(kind, {data + 2, size - 2}, target, fuzzLimits());
        if (!target.isEmpty() && picture.image.size() != target)
            __builtin_trap();
    } catch (const PictureError &) {
    }
    return 0;
}
