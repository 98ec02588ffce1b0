#pragma once

// content/formulas.md: every formula's heading, TeX and linear text, for a reviewer to read
// the linear text beside what it comes from. Written by the sheet writer with the sheets.

#include "SheetSource.h"

#include <QByteArray>
#include <QList>

namespace FormulaTable {

QByteArray markdown(const QList<SheetSource> &sheets);

} // namespace FormulaTable
