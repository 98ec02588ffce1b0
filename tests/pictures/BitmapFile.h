#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

// Reads the fields of a Windows bitmap straight from its bytes, so the tests check the file
// as written rather than what an image library makes of it. `dibOffset` is where the
// BITMAPINFOHEADER starts: 14 in a .bmp file, the image's offset in an .ico.
class BitmapFile
{
public:
    explicit BitmapFile(QByteArray bytes, int dibOffset = 14);

    quint16 u16(int offset) const;
    quint32 u32(int offset) const;
    qint32 i32(int offset) const { return static_cast<qint32>(u32(offset)); }

    int width() const { return i32(m_dib + 4); }
    int height() const { return i32(m_dib + 8); } // positive: rows stored bottom-up
    int bitCount() const { return u16(m_dib + 14); }
    int paletteSize() const;
    QRgb paletteColour(int i) const;
    int stride() const { return ((width() * bitCount() + 31) / 32) * 4; }
    // Where the pixel rows start: bfOffBits in a .bmp, right after the palette in an .ico.
    int pixelOffset() const;

    // Pixels with row 0 at the top, `rows` tall (an icon's colour part is half its height).
    int index(int x, int y, int rows = -1) const;
    QRgb rgb(int x, int y) const;
    // The 1-bit mask that follows the colour rows of an icon image.
    bool iconMaskBit(int x, int y) const;

    const QByteArray &bytes() const { return m_bytes; }

private:
    int rowStart(int y, int rows, int base, int stride) const;

    QByteArray m_bytes;
    int m_dib;
};
