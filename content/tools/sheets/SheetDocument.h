#pragma once

// Writes one topic sheet: the RTF document the view shows, from the sheet's source and the
// pictures of its formulas (in document order).

#include "SheetSource.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace SheetDocument {

QByteArray write(const SheetSource &sheet, const QList<QImage> &pictures);

// The sheet's plain text as the view reads it, one line a paragraph (the figures' "text").
QStringList paragraphTexts(const SheetSource &sheet);

} // namespace SheetDocument
