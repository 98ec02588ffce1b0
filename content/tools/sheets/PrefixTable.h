#pragma once

// The prefix sheet's table lines: a header line at 8 points naming the three columns, then
// one bold 12-point line a prefix, "10" with its exponent raised. The columns stand at the
// view's default tab stops (every 720 twips), so each gap is one or two tabs, chosen from the
// widths of the bold sans-serif face the sheets are set in.

#include "SheetSource.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace PrefixTable {

constexpr int TabStop = 720; // twips
constexpr int HeaderPoints = 8;
constexpr int RowPoints = 12;

// One RTF paragraph (without \par) per line, header first; the header expects 8 points in force.
QList<QByteArray> rtfLines(const PrefixTableSource &table);
// The plain text of the lines, as a view shows them (tabs included, minus signs as en dashes).
QStringList textLines(const PrefixTableSource &table);

// Width in twips of `text` in the bold face at `points` (throws SourceError for a character
// without a known width).
int textWidth(const QString &text, double points);

} // namespace PrefixTable
