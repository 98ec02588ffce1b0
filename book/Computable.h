#pragma once

// A formula's computable form as the authoring tool writes it (content/tools/rearrange.py,
// content/sources/rearrangements.txt): its quantities under the names the forms use, and
// for each quantity either the formula solved for it (an expression in muparser's syntax and
// the rearranged formula as linear text) or, where there is no closed form, the residual
// that the calculator solves numerically. The sheet writer puts the same lines into the
// formula's picture, each rearrangement with its typeset picture.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ComputableQuantity
{
    QString name; // in the forms: an identifier, e.g. "q1"
    QString symbol; // as the linear text writes it, e.g. "q₁"
    QString unit; // its SI unit, as the quantities write it
    QString condition; // what a value must be: ">0", ">=0", "!=0" or empty
    QString constant; // for a constant: the heading of its entry in "Stałe fizyczne"
    QString fromConstant; // how the quantity follows from that entry's value `x`, if not equal
};

struct Rearrangement
{
    QString name; // the quantity solved for
    QString expression; // muparser: its value; for a numeric solve, the residual (zero at it)
    QString display; // "r = √(k·|q₁|·|q₂|/F)"
    QString why; // which of several solutions and why, e.g. "r > 0"; may be empty
    bool numeric = false;
    QString tex; // the rearranged formula in TeX, as the writer typesets it; may be empty
    QByteArray picture; // that typesetting as a PNG; only in a sheet, else empty
};

struct ComputableFormula
{
    QString sheet;
    QString heading;
    QString linearText;
    QList<ComputableQuantity> quantities;
    QList<Rearrangement> rearrangements;

    const ComputableQuantity *quantity(const QString &name) const;
    const Rearrangement *solvedFor(const QString &name) const;
};

namespace Computable {

// Every formula of the file. A line is tab-separated:
//   formula   sheet  heading  linear text
//   quantity  name  symbol  unit  condition  [constant  [from constant]]
//   solved    name  expression  display  [why  [tex  [picture]]]
//   numeric   name  residual  display
// where a picture is a PNG in base64 (only a sheet carries one).
// "#" starts a comment. A malformed line sets `error` (with its number) and stops the reading.
QList<ComputableFormula> parse(const QString &text, QString *error = nullptr);

// The formula under `heading` of `sheet` whose linear text is `linearText`, or null.
const ComputableFormula *find(const QList<ComputableFormula> &formulas, const QString &sheet,
                              const QString &heading, const QString &linearText);

// A formula's lines as its picture in a sheet carries them (the property wzComputable): the
// file's lines without the formula line, each a list of fields, the pictures in base64.
QList<QStringList> propertyLines(const ComputableFormula &formula);

// The formula a sheet's property value gives: lines parted by U+2028 (the RTF \line), fields
// by tabs, as propertyLines writes them. Nothing, with `error` saying why, when it is not that.
std::optional<ComputableFormula> fromProperty(const QString &value, QString *error = nullptr);

} // namespace Computable
