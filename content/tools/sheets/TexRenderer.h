#pragma once

// Typesets formulas with TeX: one LaTeX run for all of them, each in display style on a page
// of its own, then dvipng at four times the screen's 96 dots an inch. The text size is that
// of a 10-point textbook formula, whose x-height is that of the sheets' 8-point sans-serif
// headings; exponents and the scripts within them share one script size that stays legible at
// the screen's 96 dots an inch.

#include <QImage>
#include <QList>
#include <QStringList>

namespace TexRenderer {

constexpr int Oversampling = 4;
constexpr int FontPoints = 10;
constexpr int ConditionPoints = 9; // \small at 10 points: the conditions
constexpr int ScriptPoints = 7; // exponents, subscripts and the scripts of scripts alike

// The renderings, `Oversampling` times the final resolution, grey on white. Throws
// SourceError naming the formula TeX rejects, or when latex or dvipng cannot run.
QList<QImage> render(const QStringList &formulas);

// The LaTeX document that holds the formulas, one a page.
QByteArray document(const QStringList &formulas);

} // namespace TexRenderer
