#pragma once

// Writes one topic sheet: the RTF document the view shows, from the sheet's source and the
// pictures of its formulas (in document order). Each formula's linear text and TeX go into its
// dense picture's properties.

#include "SheetSource.h"

#include <QByteArray>
#include <QImage>
#include <QList>

// One formula's two pictures: the 96-dpi bitmap of the metafile and the dense PNG.
struct FormulaPictures
{
    QImage screen;
    QByteArray densePng;
};

namespace SheetDocument {

QByteArray write(const SheetSource &sheet, const QList<FormulaPictures> &pictures);

// The sheet's plain text as the view reads it, one line a paragraph (the figures' "text").
QStringList paragraphTexts(const SheetSource &sheet);

} // namespace SheetDocument
