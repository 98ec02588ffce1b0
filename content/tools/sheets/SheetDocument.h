#pragma once

// Writes one topic sheet: the RTF document the view shows, from the sheet's source and the
// pictures of its formulas (in document order). Each formula's linear text and TeX go into its
// dense picture's properties, and so do its quantities and its computable form where it has them.

#include "SheetComputables.h"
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

// `computable` has one entry a formula, or none at all for a sheet without computable forms.
QByteArray write(const SheetSource &sheet, const QList<FormulaPictures> &pictures,
                 const SheetComputable &computable = {});

// The sheet's plain text as the view reads it, one line a paragraph (the figures' "text").
QStringList paragraphTexts(const SheetSource &sheet);

} // namespace SheetDocument
