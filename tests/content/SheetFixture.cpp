#include "SheetFixture.h"

#include <QBuffer>
#include <QImage>

namespace {

void appendU16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void appendU32(QByteArray &out, quint32 v)
{
    appendU16(out, int(v & 0xffff));
    appendU16(out, int(v >> 16));
}

QImage formulaImage(int h = 36)
{
    const int w = 112;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 10; x < 100; ++x) {
        // near-black strokes with seven grey edge shades
        for (int y = 10; y < h - 10; ++y)
            image.setPixel(x, y, qRgb(34, 30, 31));
        image.setPixel(x, 9, qRgb(60 + 20 * (x % 7), 60 + 20 * (x % 7), 60 + 20 * (x % 7)));
    }
    return image;
}

QByteArray hexLines(const QByteArray &data)
{
    QByteArray out;
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 78)
        out += hex.mid(i, 78) + "\r\n";
    return out;
}

} // namespace

namespace SheetFixture {

QByteArray densePicture(int factor, QImage::Format format)
{
    const QImage image = formulaImage();
    QImage dense = image.scaled(image.size() * factor).convertToFormat(format);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dense.save(&buffer, "PNG");
    const int picw = image.width() * 100000 / 3780, pich = image.height() * 100000 / 3780;
    return "{\\pict\\pngblip\\picw" + QByteArray::number(picw) + "\\pich" +
        QByteArray::number(pich) + "\\picwgoal" + QByteArray::number(image.width() * 15) +
        "\\pichgoal" + QByteArray::number(image.height() * 15) +
        "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv p = \\u961?gh}}"
        "{\\sp{\\sn wzTeX}{\\sv p = \\\\rho g h}}}\r\n" +
        hexLines(png) + "}";
}

QByteArray formula()
{
    return "{\\*\\shppict" + densePicture() + "}{\\nonshppict" + picture() + "}";
}

QByteArray picture(int height)
{
    const QImage image = formulaImage(height);
    const int w = image.width(), h = image.height();
    QByteArray dib;
    appendU32(dib, 40);
    appendU32(dib, w);
    appendU32(dib, h);
    appendU16(dib, 1);
    appendU16(dib, 24);
    appendU32(dib, 0);
    appendU32(dib, quint32(w * 3 * h));
    appendU32(dib, 3780);
    appendU32(dib, 3780);
    appendU32(dib, 0);
    appendU32(dib, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            dib.append(char(qBlue(p)));
            dib.append(char(qGreen(p)));
            dib.append(char(qRed(p)));
        }
    }
    const int picw = w * 100000 / 3780, pich = h * 100000 / 3780;
    QByteArray records;
    appendU32(records, 5);
    appendU16(records, 0x020b);
    appendU16(records, 0);
    appendU16(records, 0);
    appendU32(records, 5);
    appendU16(records, 0x020c);
    appendU16(records, pich);
    appendU16(records, picw);
    const quint32 bltWords = 3 + 2 + 1 + 8 + quint32(dib.size() / 2);
    appendU32(records, bltWords);
    appendU16(records, 0x0f43);
    appendU32(records, 0x00cc0020);
    appendU16(records, 0);
    for (int v : {h, w, 0, 0, pich, picw, 0, 0})
        appendU16(records, v);
    records.append(dib);
    appendU32(records, 3);
    appendU16(records, 0);
    QByteArray wmf;
    appendU16(wmf, 1);
    appendU16(wmf, 9);
    appendU16(wmf, 0x0300);
    appendU32(wmf, quint32(9 + records.size() / 2));
    appendU16(wmf, 0);
    appendU32(wmf, bltWords);
    appendU16(wmf, 0);
    wmf.append(records);

    const QByteArray hex = wmf.toHex();
    QByteArray out = "{\\pict\\wmetafile8\\picw" + QByteArray::number(picw) + "\\pich" +
        QByteArray::number(pich) + "\\picwgoal" + QByteArray::number(w * 15) + "\\pichgoal" +
        QByteArray::number(h * 15) + "\r\n";
    for (qsizetype i = 0; i < hex.size(); i += 78)
        out += hex.mid(i, 78) + "\r\n";
    out += "}";
    return out;
}

QByteArray sheet()
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fnil\\fcharset238{\\*"
           "\\fname "
           "Arial;}Arial CE;}{\\f1\\fnil Arial;}}\r\n"
           "{\\colortbl ;\\red0\\green0\\blue128;}\r\n"
           "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs16 Hydrostatyka\\par\r\n"
           "\\par\r\n"
           "\\pard\\cf0 Ci\\'9cnienie hydrostatyczne\\par\r\n"
           "\\b0\\f1 " +
        formula() +
        "\\b\\f0\\par\r\n"
        "}\r\n" +
        QByteArray(1, '\0');
}

} // namespace SheetFixture
