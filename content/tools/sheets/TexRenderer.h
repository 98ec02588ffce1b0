#pragma once

// Typesets formulas with TeX: one LaTeX run for all of them, each in display style on a page
// of its own, then dvipng at four times the screen's 96 dots an inch. The text size is that
// of an 11-point textbook formula.

#include <QImage>
#include <QList>
#include <QStringList>

namespace TexRenderer {

constexpr int Oversampling = 4;
constexpr int FontPoints = 11;

// The renderings, `Oversampling` times the final resolution, grey on white. Throws
// SourceError naming the formula TeX rejects, or when latex or dvipng cannot run.
QList<QImage> render(const QStringList &formulas);

// The LaTeX document that holds the formulas, one a page.
QByteArray document(const QStringList &formulas);

} // namespace TexRenderer
