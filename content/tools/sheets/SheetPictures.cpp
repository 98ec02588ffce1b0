/*
 * Pulls the \pict groups out of an RTF text, decodes their hexadecimal data and pairs them into
 * formulas. A PNG is held back until the metafile after it completes the formula, so the pairing
 * rests on order alone. The group reader moves the caller's position past the group it read, which
 * drives the search forward.
 */
#include "SheetPictures.h"

#include "platform/richedit/MetafileDecoder.h"

namespace {

struct Picture
{
    bool png = false;
    QByteArray data;
};

// Lower case only: a digit from A to F makes readGroup refuse the picture.
bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The \pict group starting at `from`: its kind and data. Nested groups (the properties) are
// passed over; control words at the group's own level tell the kind.
Picture readGroup(const QByteArray &rtf, qsizetype &from)
{
    // `from` must stand on the group's opening brace; it is moved just behind the matching one
    // when that is reached.
    Picture p;
    QByteArray hex;
    int depth = 0;
    bool known = false;
    for (qsizetype i = from; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) {
                from = i + 1;
                if (!known)
                    throw PictureError(QStringLiteral("a picture is neither PNG nor a metafile"));
                if (hex.size() % 2)
                    throw PictureError(
                        QStringLiteral("a picture's data has an odd number of digits"));
                p.data = QByteArray::fromHex(hex);
                return p;
            }
        } else if (c == '\\') {
            // Letters, then a number, then one space belong to the control word. In \wmetafile8
            // the 8 must be swallowed here, or it would be read as the first digit of the data.
            qsizetype end = i + 1;
            while (end < rtf.size() && ((rtf[end] >= 'a' && rtf[end] <= 'z') || rtf[end] == '*'))
                ++end;
            const QByteArray word = rtf.mid(i + 1, end - i - 1);
            while (end < rtf.size() && ((rtf[end] >= '0' && rtf[end] <= '9') || rtf[end] == '-'))
                ++end;
            if (depth == 1 && word == "pngblip") {
                p.png = true;
                known = true;
            } else if (depth == 1 && word == "wmetafile") {
                known = true;
            }
            // Stepping over the escaped character keeps \{ and \} from changing the depth.
            if (end == i + 1)
                ++end; // a control symbol: \' \\ \{ \}
            if (end < rtf.size() && rtf[end] == ' ')
                ++end;
            i = end - 1;
        } else if (depth == 1) {
            if (isHexDigit(c))
                hex += c;
            else if (c != '\r' && c != '\n')
                throw PictureError(QStringLiteral("a picture's data is not hexadecimal"));
        }
    }
    throw PictureError(QStringLiteral("a picture group is not closed"));
}

} // namespace

QImage SheetPictures::readMetafile(const QByteArray &wmf)
{
    const MetafileDecoder metafile(
        {reinterpret_cast<const uint8_t *>(wmf.constData()), size_t(wmf.size())});
    if (metafile.bitmaps().isEmpty())
        throw PictureError(QStringLiteral("the metafile holds no bitmap"));
    return metafile.bitmaps().first().image;
}

QList<FormulaPictures> SheetPictures::read(const QByteArray &rtf)
{
    QList<FormulaPictures> formulas;
    QByteArray pendingPng;
    bool pending = false;
    qsizetype from = 0;
    while ((from = rtf.indexOf("{\\pict", from)) >= 0) {
        const Picture p = readGroup(rtf, from);
        if (p.png) {
            // Two PNGs in a row would lose the first one, so the second is refused.
            if (pending)
                throw PictureError(QStringLiteral("a dense picture has no metafile after it"));
            pendingPng = p.data;
            pending = true;
            continue;
        }
        // A metafile with no PNG waiting gets an empty dense picture, which SheetDocument::write
        // does not accept.
        formulas.append({readMetafile(p.data), pending ? pendingPng : QByteArray()});
        pending = false;
    }
    if (pending)
        throw PictureError(QStringLiteral("a dense picture has no metafile after it"));
    return formulas;
}
