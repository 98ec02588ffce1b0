#pragma once

// The seed's sections, sheet by sheet. A content set keeps them as each sheet's prefix: in
// this order, under these headings, with these pictures and sub-headings, so that every search
// lands where it did. What a set adds follows them, as many sections as the syllabus needs.
// The prefix table is the one exception: its added prefixes stand among the seed's in the
// order of powers (tera before giga, femto after piko), each once.

#include "SheetChecker.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ContentCheck {

namespace SeedOutline {

// The seed's sections of the sheet `name`; empty for the prefix sheet and for a name the seed
// does not have.
QList<SectionFigures> sections(const QString &name);
QList<PrefixLineFigures> prefixLines();
// The prefixes a set may add to the table.
QList<PrefixLineFigures> addablePrefixLines();

// The faults of one topic sheet against the rule; none for a name the seed does not have (the
// catalogue check reports that).
QStringList check(const QString &name, const SheetFigures &figures);

} // namespace SeedOutline

} // namespace ContentCheck
