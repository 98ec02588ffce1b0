#pragma once

// Reads back the formula pictures of a written sheet, so the sheets can be rewritten from
// their sources without typesetting again, and a test can check a sheet against its source.
// Only the \pict groups are found here; their bitmaps come out of the view's own metafile
// decoder, so the pictures are read one way in the whole tree. Throws PictureError.

#include "platform/richedit/PictureError.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace SheetPictures {

// The bitmaps of every \pict group of an RTF document, in document order.
QList<QImage> read(const QByteArray &rtf);
// The first bitmap of one metafile, at its own pixels.
QImage readMetafile(const QByteArray &wmf);

} // namespace SheetPictures
