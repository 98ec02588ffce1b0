#pragma once

// What the pictures of a read document show, beyond their pixels: their linear text and TeX
// for copying and reading aloud, and their own bytes for drawing them at another density.

#include "platform/richedit/Quantity.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;

namespace PictureContent {

// A picture's place: a shown image or a placeholder.
bool isPicture(const QTextCharFormat &format);
QString linearText(const QTextCharFormat &format);
QString tex(const QTextCharFormat &format);
// The quantities of the formula it shows; empty for a picture without them.
Quantities quantities(const QTextCharFormat &format);

// The picture's own PNG or JPEG bytes as the document held them, or empty.
QByteArray encodedBytes(const QTextDocument &document, const QTextCharFormat &format);

// The picture drawn from its own bytes for `ratio` device pixels per document pixel: scaled
// down smoothly when they are denser, as they are when they are not. Null when the picture
// has no bytes of its own or they no longer decode.
QImage drawnAt(const QTextDocument &document, const QTextImageFormat &format, qreal ratio);

// The PNG's own size when its bytes are whole: the signature, a header first, every chunk
// within the data with its CRC right, and the end chunk; else an empty size.
QSize wholePngSize(QByteArrayView bytes);

// Every picture with bytes of its own drawn anew for `ratio`; the others stay as they are.
void drawDenseAt(QTextDocument &document, qreal ratio);

// The characters of [from, to) as read aloud or copied as text: paragraph and line ends as
// '\n', each picture as its linear text (nothing for a picture without one).
QString readableText(const QTextDocument &document, int from, int to);

// The whole document's readable text, and for every document position where it starts in
// that text (one more entry for the end).
struct ReadableText
{
    QString text;
    std::vector<int> offsetOfPosition;

    int offsetOf(int position) const;
    // The document position whose text holds `offset`.
    int positionOf(int offset) const;
};
ReadableText readableTextOf(const QTextDocument &document);

} // namespace PictureContent
