#include "SheetPictures.h"

#include "platform/richedit/MetafileDecoder.h"

QImage SheetPictures::readMetafile(const QByteArray &wmf)
{
    const MetafileDecoder metafile(
        {reinterpret_cast<const uint8_t *>(wmf.constData()), size_t(wmf.size())});
    if (metafile.bitmaps().isEmpty())
        throw PictureError(QStringLiteral("the metafile holds no bitmap"));
    return metafile.bitmaps().first().image;
}

QList<QImage> SheetPictures::read(const QByteArray &rtf)
{
    QList<QImage> pictures;
    qsizetype from = 0;
    while ((from = rtf.indexOf("{\\pict", from)) >= 0) {
        const qsizetype end = rtf.indexOf('}', from);
        if (end < 0)
            throw PictureError(QStringLiteral("a picture group is not closed"));
        // The control words end at the line break (or space) before the data.
        qsizetype data = from;
        while (data < end && rtf[data] != '\r' && rtf[data] != '\n' && rtf[data] != ' ')
            ++data;
        QByteArray hex;
        for (qsizetype i = data; i < end; ++i) {
            const char c = rtf[i];
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))
                hex += c;
            else if (c != '\r' && c != '\n')
                throw PictureError(QStringLiteral("a picture's data is not hexadecimal"));
        }
        if (hex.size() % 2)
            throw PictureError(QStringLiteral("a picture's data has an odd number of digits"));
        pictures.append(readMetafile(QByteArray::fromHex(hex)));
        from = end;
    }
    return pictures;
}
