#pragma once

// content/formulas.md: every formula's heading, TeX and linear text, for a reviewer to read
// the linear text beside what it comes from, and after each sheet's table its computable
// formulas with their rearrangements. Written by the sheet writer with the sheets.

#include "SheetComputables.h"
#include "SheetSource.h"

#include <QByteArray>
#include <QList>

namespace FormulaTable {

// `computables`: one entry a sheet (SheetComputables::match), or none.
QByteArray markdown(const QList<SheetSource> &sheets,
                    const QList<SheetComputable> &computables = {});

} // namespace FormulaTable
