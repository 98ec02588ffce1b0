#pragma once

// A formula's linear text, derived from its TeX for the subset the sheets use: what a screen
// reader speaks and what a copy puts on the clipboard as plain text. Fractions as a/b with
// parentheses where needed, Unicode sub- and superscripts where every character has one (_ and
// ^ otherwise), Greek letters, · and ×, vectors with a combining arrow, roots as √( ), the
// Polish decimal comma, a condition in parentheses after the formula.

#include <QString>
#include <QStringList>

namespace LinearText {

// Throws SourceError for TeX outside the subset, so a new construct is looked at once.
QString fromTex(const QString &tex);

// The symbols the formula typesets, each as its linear text writes it with its subscript
// ("q₁", "Eₚ", "ΔΦ", "F⃗", "k_B"), conditions included; not numbers, units, words set
// upright or π. Each once, in order of appearance.
QStringList symbols(const QString &tex);

} // namespace LinearText
