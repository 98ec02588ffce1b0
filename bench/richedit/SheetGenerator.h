#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

// Builds a topic sheet the way the real ones are laid out: the code-page-1250 header,
// font and colour tables, a centred navy title, bold headings and picture paragraphs,
// each picture a metafile around a 24-bit bitmap written as lower-case hex, 78 digits
// a line, CR LF line ends, and CR LF NUL after the closing brace.
namespace SheetGenerator {

struct Options
{
    int pictures = 18;
    // Bitmap sizes used in turn.
    QList<QSize> pictureSizes {QSize(360, 66)};
    int seed = 1;
    // Each picture as the dense sheets write it: a 4x PNG with its linear text and TeX in
    // \shppict, the metafile after it in \nonshppict.
    bool dense = false;
};

QByteArray sheet(const Options &options);

// The metafile of one formula picture: header, window origin and extent, StretchDIB.
QByteArray metafile(QSize pixels, int seed);

// The \pict group of one formula picture, as a sheet writes it.
QByteArray pictureGroup(QSize pixels, int seed);

// A PNG of the formula picture drawn `density` times as many pixels each way.
QByteArray densePng(QSize pixels, int seed, int density = 4);

// The \shppict group with that PNG, its \picprop (linear text, TeX and, when given, the
// quantities, all ASCII or RTF already) and the \nonshppict fallback: the picture as the dense
// sheets write it.
QByteArray densePictureGroup(QSize pixels, int seed, const QByteArray &linearText,
                             const QByteArray &tex, const QByteArray &quantities = {});

} // namespace SheetGenerator
