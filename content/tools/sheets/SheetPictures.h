#pragma once

// Reads back the formula pictures of a written sheet, so the sheets can be rewritten from
// their sources without typesetting again, and a test can check a sheet against its source.
// Only the \pict groups are found here; the metafiles' bitmaps come out of the view's own
// metafile decoder, so the pictures are read one way in the whole tree, and each dense PNG is
// kept as its bytes. Throws PictureError.

#include "SheetDocument.h"
#include "platform/richedit/PictureError.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace SheetPictures {

// Every formula of an RTF document in document order: a \pngblip picture followed by its
// \wmetafile8 fallback makes one formula; a metafile alone makes one without a dense picture.
QList<FormulaPictures> read(const QByteArray &rtf);
// The first bitmap of one metafile, at its own pixels.
QImage readMetafile(const QByteArray &wmf);

} // namespace SheetPictures
