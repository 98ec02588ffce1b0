#pragma once

// Reads back the formula pictures of a written sheet, so the sheets can be rewritten from
// their sources without typesetting again, and a test can check a sheet against its source.
// It takes only what the writer makes (24-bit StretchDIB metafiles) and rejects the rest.

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QImage>
#include <QList>

WZORNIK_DECLARE_EXCEPTION(PictureError, Exception)

namespace PictureReader {

// The bitmaps of every \pict group of an RTF document, in document order.
QList<QImage> readSheet(const QByteArray &rtf);
// The bitmap of one metafile.
QImage readMetafile(const QByteArray &wmf);

} // namespace PictureReader
