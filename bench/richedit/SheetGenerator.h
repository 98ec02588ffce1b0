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
};

QByteArray sheet(const Options &options);

// The metafile of one formula picture: header, window origin and extent, StretchDIB.
QByteArray metafile(QSize pixels, int seed);

// The \pict group of one formula picture, as a sheet writes it.
QByteArray pictureGroup(QSize pixels, int seed);

} // namespace SheetGenerator
