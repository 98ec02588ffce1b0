/*
 * Generates RTF sheets of synthetic formula pictures in memory, drawing the same pixels for the
 * same size and seed. One set of pixel rows feeds both picture forms: metafile() wraps it as a DIB
 * inside a Windows metafile, and densePng() enlarges it into a PNG. pictureGroup() writes the
 * metafile as hex, and densePictureGroup() puts the PNG before that same group, copying the goal
 * size out of its text. sheet() joins headings and such groups behind a fixed RTF header, and
 * nothing is kept between calls.
 */
#include "SheetGenerator.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <algorithm>

namespace {

void put16(QByteArray &out, int value)
{
    const quint16 v = quint16(value);
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray &out, qint64 value)
{
    const quint32 v = quint32(value);
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A bitmap that looks like a typeset formula: near-black strokes with grey edges on white.
QByteArray pixelRows(QSize size, int seed)
{
    // Rows are padded to a multiple of four bytes, as a DIB requires: a width of 5 takes 16 bytes,
    // a width of 360 exactly 1080.
    const int stride = (size.width() * 3 + 3) / 4 * 4;
    QByteArray rows(stride * size.height(), '\0');
    quint32 state = quint32(seed) * 2654435761u + 1;
    auto next = [&] {
        // Unsigned arithmetic wraps, so a seed repeats its sequence on any platform; the low eight
        // bits are dropped because they cycle soonest.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int y = 0; y < size.height(); ++y) {
        char *row = rows.data() + stride * y;
        for (int x = 0; x < size.width(); ++x) {
            int r = 255, g = 255, b = 255;
            // next() stands first in the && chain, so each pixel draws a number even in the
            // margins; reordering the draws changes the whole picture. At a height of 66 strokes
            // keep to rows 6 to 60.
            const bool stroke =
                (x / 7 + y / 9 + int(next() % 3)) % 5 == 0 && y > 5 && y < size.height() - 5;
            if (stroke) {
                r = 34;
                g = 30;
                b = 31;
            } else if (next() % 11 == 0) {
                const int grey = 128 + int(next() % 8) * 16;
                r = g = b = grey;
            }
            row[x * 3] = char(b);
            row[x * 3 + 1] = char(g);
            row[x * 3 + 2] = char(r);
        }
    }
    return rows;
}

void appendHexLines(QByteArray &out, const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    int column = 0;
    for (char c : data) {
        const auto b = static_cast<unsigned char>(c);
        out.append(digits[b >> 4]);
        out.append(digits[b & 0x0F]);
        column += 2;
        if (column == 78) {
            out.append("\r\n");
            column = 0;
        }
    }
    // 39 bytes fill a line, so data whose length is a multiple of 39 already has its last line
    // end.
    if (column != 0)
        out.append("\r\n");
}

// "Stałe fizyczne"-like headings, with Polish letters as \'hh escapes of code page 1250.
const char *const Headings[] = {
    "Przyspieszenie ziemskie",
    "Masa Ziemi",
    "\\'8crednia promie\\'f1 Ziemi",
    "Sta\\'b3a grawitacji",
    "Liczba Avogadra",
    "Obj\\'eato\\'9c\\'e6 molowa gazu",
    "Sta\\'b3a gazowa",
    "Sta\\'b3a Boltzmanna",
    "Przenikalno\\'9c\\'e6 elektryczna pr\\'f3\\'bfni",
};

} // namespace

QByteArray SheetGenerator::metafile(QSize pixels, int seed)
{
    // At 3780 pixels per metre this is the size in hundredths of a millimetre, rounded down: 360
    // by 66 pixels gives 9523 by 1746. The product is taken in 64 bits to keep it from overflowing
    // an int.
    const int picw = int(qint64(pixels.width()) * 100000 / 3780);
    const int pich = int(qint64(pixels.height()) * 100000 / 3780);
    const QByteArray rows = pixelRows(pixels, seed);
    QByteArray dib;
    put32(dib, 40);
    put32(dib, pixels.width());
    put32(dib, pixels.height());
    put16(dib, 1);
    put16(dib, 24);
    put32(dib, 0);
    put32(dib, rows.size());
    put32(dib, 3780);
    put32(dib, 3780);
    put32(dib, 0);
    put32(dib, 0);
    dib.append(rows);

    // Sizes count 16-bit words. For 360 by 66 the DIB has 40 + 71280 bytes, so this record takes
    // 14 + 35660 = 35674 words and the whole metafile 35696. Row padding keeps the DIB's length
    // even, so halving loses nothing.
    const qint64 stretchWords = 3 + 2 + 1 + 8 + dib.size() / 2;
    const qint64 totalWords = 9 + 5 + 5 + stretchWords + 3;
    QByteArray out;
    put16(out, 1); // memory metafile
    put16(out, 9); // header words
    put16(out, 0x0300); // version
    put32(out, totalWords);
    put16(out, 0);
    put32(out, stretchWords);
    put16(out, 0);
    put32(out, 5); // SetWindowOrg(0, 0)
    put16(out, 0x020B);
    put16(out, 0);
    put16(out, 0);
    put32(out, 5); // SetWindowExt(picw, pich)
    put16(out, 0x020C);
    // Metafile records store their arguments in reverse order, so height comes before width.
    put16(out, pich);
    put16(out, picw);
    put32(out, stretchWords); // StretchDIB, SRCCOPY, DIB_RGB_COLORS
    put16(out, 0x0F43);
    put32(out, 0x00CC0020);
    put16(out, 0);
    put16(out, pixels.height());
    put16(out, pixels.width());
    put16(out, 0);
    put16(out, 0);
    put16(out, pich);
    put16(out, picw);
    put16(out, 0);
    put16(out, 0);
    out.append(dib);
    put32(out, 3); // end
    put16(out, 0);
    return out;
}

QByteArray SheetGenerator::pictureGroup(QSize pixels, int seed)
{
    const int picw = int(qint64(pixels.width()) * 100000 / 3780);
    const int pich = int(qint64(pixels.height()) * 100000 / 3780);
    // Wide pictures are shown reduced to at most 3990 twips, width and height apart.
    const int goalWidth = pixels.width() > 261 ? 3990 : pixels.width() * 15;
    const int goalHeight =
        pixels.width() > 261 ? pixels.height() * 15 * 4 / 5 : pixels.height() * 15;
    QByteArray out = "{\\pict\\wmetafile8\\picw" + QByteArray::number(picw) + "\\pich" +
        QByteArray::number(pich) + "\\picwgoal" + QByteArray::number(goalWidth) + "\\pichgoal" +
        QByteArray::number(goalHeight) + " \r\n";
    appendHexLines(out, metafile(pixels, seed));
    out.append("}");
    return out;
}

QByteArray SheetGenerator::densePng(QSize pixels, int seed, int density)
{
    // The same strokes as the metafile's bitmap, each pixel a density x density block with a
    // grey rim, so scaling it shows.
    const QByteArray rows = pixelRows(pixels, seed);
    // Must stay equal to the stride in pixelRows(), or the rows are read skewed.
    const int stride = (pixels.width() * 3 + 3) / 4 * 4;
    QImage image(pixels * density, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        // The bitmap's rows run bottom up.
        const char *source = rows.constData() + stride * (pixels.height() - 1 - y / density);
        for (int x = 0; x < image.width(); ++x) {
            // The blue byte stands for the pixel's grey: a stroke is 31, or 71 on the rim, and
            // white stays capped at 255.
            const int value = uchar(source[(x / density) * 3]);
            const bool rim = x % density == 0 || y % density == 0;
            line[x] = uchar(rim ? std::min(255, value + 40) : value);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray SheetGenerator::densePictureGroup(QSize pixels, int seed, const QByteArray &linearText,
                                             const QByteArray &tex, const QByteArray &quantities)
{
    const QByteArray fallback = pictureGroup(pixels, seed);
    // The same goal size as the metafile's.
    const qsizetype goalAt = fallback.indexOf("\\picwgoal");
    // Cuts out, for example, \picwgoal3990\pichgoal792, stopping before the space that
    // pictureGroup() writes there; this relies on that exact layout.
    const QByteArray goal = fallback.mid(goalAt, fallback.indexOf(' ', goalAt) - goalAt);
    const QByteArray png = densePng(pixels, seed);
    // The factor 4 repeats densePng()'s default density, so the two must change together.
    QByteArray out = "{\\*\\shppict{\\pict\\pngblip\\picw" +
        QByteArray::number(pixels.width() * 4) + "\\pich" +
        QByteArray::number(pixels.height() * 4) + goal +
        "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv " + linearText + "}}{\\sp{\\sn wzTeX}{\\sv " +
        tex + "}}" +
        (quantities.isEmpty() ? QByteArray()
                              : "{\\sp{\\sn wzQuantities}{\\sv " + quantities + "}}") +
        "}\r\n";
    appendHexLines(out, png);
    out.append("}}{\\nonshppict");
    out.append(fallback);
    out.append("}");
    return out;
}

QByteArray SheetGenerator::sheet(const Options &options)
{
    // \pard resets paragraph formatting but not character formatting, so the title's \b still
    // holds for the first heading; later headings get it back at the end of each loop pass.
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fnil\\fcharset238{\\*"
        "\\fname Arial;}Arial CE;}{\\f1\\fnil\\fcharset0 Arial;}{\\f2\\fnil Arial;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue128;}\r\n"
        "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs16 Sta\\'b3e fizyczne\\par\r\n"
        "\\par\r\n"
        "\\pard\\cf0 ";
    const int headingCount = int(std::size(Headings));
    for (int i = 0; i < options.pictures; ++i) {
        if (i > 0)
            out.append("\\par\r\n\\par\r\n");
        out.append(Headings[i % headingCount]);
        out.append("\\par\r\n\\b0\\f2 ");
        // Needs at least one size whenever pictures is above zero, since the index is taken modulo
        // the list's length.
        const QSize size = options.pictureSizes[i % options.pictureSizes.size()];
        const int seed = options.seed * 1000 + i;
        if (options.dense)
            out.append(densePictureGroup(size, seed, "F = k\\'b7|q\\u8321?|/r\\u178?",
                                         "F = k\\\\frac\\{|q_1|\\}\\{r^2\\}"));
        else
            out.append(pictureGroup(size, seed));
        out.append("\\b\\f0 ");
    }
    out.append("\\par\r\n}\r\n");
    out.append('\0');
    return out;
}
