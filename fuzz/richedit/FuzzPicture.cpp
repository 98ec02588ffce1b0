// Picture data into the decoders. The first byte picks the kind (metafile, DIB, PNG,
// JPEG), the second the size to scale to; the rest is the picture. The limits are lowered.
// A PNG or JPEG that decodes is also drawn again from its own bytes, as the view does at
// another zoom or for a printer, at a density the second byte picks.
#include "FuzzGuiApplication.h"
#include "FuzzLimits.h"
#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PictureDecoder.h"
#include "platform/richedit/PictureError.h"
#include "platform/richedit/PictureProperties.h"

#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>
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
        if (kind == PictureKind::Png || kind == PictureKind::Jpeg) {
            QTextDocument document;
            const QString name = QStringLiteral("rtf-picture-data:1");
            document.addResource(
                QTextDocument::UserResource, QUrl(name),
                QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2)));
            QTextImageFormat format;
            format.setWidth(std::max(1, target.width()));
            format.setHeight(std::max(1, target.height()));
            format.setProperty(PictureProperty::EncodedName, name);
            const qreal ratio = 0.5 + (data[1] % 16) / 2.0;
            const QImage drawn = PictureContent::drawnAt(document, format, ratio);
            // Never larger than the density asked for, nor than the picture's own pixels.
            if (!drawn.isNull() &&
                (drawn.width() > std::max(picture.sourceSize.width(),
                                          int(std::lround(format.width() * ratio))) ||
                 drawn.height() > std::max(picture.sourceSize.height(),
                                           int(std::lround(format.height() * ratio)))))
                __builtin_trap();
        }
    } catch (const PictureError &) {
    }
    return 0;
}
