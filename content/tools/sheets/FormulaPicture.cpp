/*
 * Serialises a formula's bitmap into RTF text. The pixels become a bottom-up bitmap, the bitmap
 * becomes the body of one metafile record, and the metafile becomes hexadecimal lines inside a
 * picture group; the dense PNG goes in front in a group of its own that also carries the
 * properties. Both groups take their size words from the screen picture, so they claim the same
 * place on the page. The binary fields are appended through two little-endian writers, so the
 * order of the calls is the layout.
 */
#include "FormulaPicture.h"

#include "RtfText.h"

#include <cstdint>

namespace {

constexpr uint16_t SetWindowOrg = 0x020b;
constexpr uint16_t SetWindowExt = 0x020c;
constexpr uint16_t StretchDib = 0x0f43;
constexpr uint32_t SrcCopy = 0x00cc0020;
constexpr uint16_t DibRgbColours = 0;

// Low byte first: 0x0f43 is written as 43 0f. Higher bits are dropped without notice, so the value
// must fit 16 bits.
void u16(QByteArray &out, uint32_t v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

void u32(QByteArray &out, uint32_t v)
{
    u16(out, v & 0xffff);
    u16(out, v >> 16);
}

} // namespace

QSize FormulaPicture::metricSize(QSize pixels)
{
    // Multiplying before dividing keeps the precision: 112 pixels give 11200000 / 3780 = 2962.
    return QSize(pixels.width() * 100000 / PixelsPerMetre,
                 pixels.height() * 100000 / PixelsPerMetre);
}

QSize FormulaPicture::goalSize(QSize pixels)
{
    if (pixels.width() <= WidestAtFullSize)
        return pixels * TwipsPerPixel;
    const int w = WidestAtFullSize * TwipsPerPixel;
    // Half the divisor is added to round the height: 428 x 171 pixels give a width of 3915 twips
    // and a height of (171 * 3915 + 214) / 428 = 1564.
    return QSize(w, (pixels.height() * w + pixels.width() / 2) / pixels.width());
}

QByteArray FormulaPicture::dib(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    // Rows must fill whole groups of four bytes: 113 pixels take 339 bytes and a stride of 340, so
    // one byte of padding follows each row.
    const int stride = (w * 3 + 3) / 4 * 4;
    QByteArray out;
    out.reserve(40 + stride * h);
    u32(out, 40);
    u32(out, uint32_t(w));
    u32(out, uint32_t(h)); // positive: bottom-up
    u16(out, 1); // planes
    u16(out, 24);
    u32(out, 0); // BI_RGB
    u32(out, uint32_t(stride * h));
    u32(out, PixelsPerMetre);
    u32(out, PixelsPerMetre);
    u32(out, 0); // no colour table
    u32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out += char(qBlue(line[x]));
            out += char(qGreen(line[x]));
            out += char(qRed(line[x]));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            out += '\0';
    }
    return out;
}

QByteArray FormulaPicture::metafile(const QImage &image)
{
    const QSize extent = metricSize(image.size());
    const QByteArray bitmap = dib(image);

    // Record parameters stand in reverse order: y before x, height before width.
    QByteArray records;
    u32(records, 5);
    u16(records, SetWindowOrg);
    u16(records, 0);
    u16(records, 0);

    u32(records, 5);
    u16(records, SetWindowExt);
    u16(records, uint32_t(extent.height()));
    u16(records, uint32_t(extent.width()));

    // Sizes count 16-bit words: 3 for the record's size and function, 11 for the parameters below,
    // then the bitmap. Its header and padded rows are both multiples of four bytes, so halving
    // loses nothing. Adding a parameter means changing the 11.
    const uint32_t blitWords = 3 + 11 + uint32_t(bitmap.size() / 2);
    u32(records, blitWords);
    u16(records, StretchDib);
    u32(records, SrcCopy);
    u16(records, DibRgbColours);
    u16(records, uint32_t(image.height())); // source height, width, y, x
    u16(records, uint32_t(image.width()));
    u16(records, 0);
    u16(records, 0);
    u16(records, uint32_t(extent.height())); // destination height, width, y, x
    u16(records, uint32_t(extent.width()));
    u16(records, 0);
    u16(records, 0);
    records += bitmap;

    u32(records, 3);
    u16(records, 0);

    QByteArray out;
    u16(out, 1); // in memory
    u16(out, 9); // header words
    u16(out, 0x0300);
    // The whole file in words, with this nine-word header included.
    u32(out, uint32_t(9 + records.size() / 2));
    u16(out, 0); // no objects
    // The largest record's size. The blit is always it, as the others take 5, 5 and 3 words.
    u32(out, blitWords);
    u16(out, 0);
    return out + records;
}

namespace {

QByteArray sizeWords(const QImage &image)
{
    const QSize metric = FormulaPicture::metricSize(image.size());
    const QSize goal = FormulaPicture::goalSize(image.size());
    return "\\picw" + QByteArray::number(metric.width()) + "\\pich" +
        QByteArray::number(metric.height()) + "\\picwgoal" + QByteArray::number(goal.width()) +
        "\\pichgoal" + QByteArray::number(goal.height());
}

QByteArray hexLines(const QByteArray &data)
{
    QByteArray out;
    const QByteArray hex = data.toHex();
    // 78 digits are 39 bytes, so no byte is split between lines.
    for (qsizetype i = 0; i < hex.size(); i += FormulaPicture::HexDigitsPerLine)
        out += hex.mid(i, FormulaPicture::HexDigitsPerLine) + "\r\n";
    return out;
}

QByteArray property(const char *name, const QString &value)
{
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + RtfText::escapeProperty(value) + "}}";
}

} // namespace

QByteArray FormulaPicture::rtfGroup(const QImage &image)
{
    return "{\\pict\\wmetafile8" + sizeWords(image) + "\r\n" + hexLines(metafile(image)) + '}';
}

QByteArray FormulaPicture::rtfGroups(const QImage &screen, const QByteArray &densePng,
                                     const QString &description, const QString &tex,
                                     const QByteArray &quantities, const QByteArray &computable)
{
    // Already RTF, so it bypasses property(), which would escape it a second time.
    const QByteArray quantitiesProperty =
        quantities.isEmpty() ? QByteArray() : "{\\sp{\\sn wzQuantities}{\\sv " + quantities + "}}";
    const QByteArray computableProperty =
        computable.isEmpty() ? QByteArray() : "{\\sp{\\sn wzComputable}{\\sv " + computable + "}}";
    // The \* lets a reader that doesn't know \shppict skip the group and take the metafile from
    // \nonshppict instead.
    return "{\\*\\shppict{\\pict\\pngblip" + sizeWords(screen) + "{\\*\\picprop" +
        property("wzDescription", description) + property("wzTeX", tex) + quantitiesProperty +
        computableProperty + "}\r\n" + hexLines(densePng) + "}}{\\nonshppict" + rtfGroup(screen) +
        '}';
}
