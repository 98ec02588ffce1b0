#pragma once

// The computable forms of content/sources/rearrangements.txt as the sheets carry them: each
// matched to its formula (by sheet, heading and linear text), each rearrangement typeset like
// the sheets' formulas, and the lot written as the dense picture's property wzComputable.

#include "SheetSource.h"
#include "book/Computable.h"

#include <QByteArray>
#include <QList>

#include <optional>

// One sheet's computable forms, one entry a formula in document order (nothing for a formula
// without one).
using SheetComputable = QList<std::optional<ComputableFormula>>;

namespace SheetComputables {

// Each sheet's forms. Throws SourceError when the file cannot be read. A form whose formula no
// sheet has (yet: the forms may run ahead of the sheets) goes into `unmatched`, as "heading:
// linear text (sheet)", for the writer to report.
QList<SheetComputable> match(const QList<SheetSource> &sheets, const QByteArray &rearrangements,
                             QStringList *unmatched = nullptr);

// Every rearrangement's TeX in order (sheet, formula, rearrangement), for one TeX run.
QStringList texts(const QList<SheetComputable> &computables);
// Gives each rearrangement its picture, in the order of texts().
void setPictures(QList<SheetComputable> &computables, const QList<QByteArray> &pngs);

// The value of wzComputable, RTF-escaped: the lines of Computable::propertyLines parted by
// \line, their fields by \tab.
QByteArray rtfValue(const ComputableFormula &formula);

} // namespace SheetComputables
