#pragma once

// The sheets' source text (content/sources/sheets.txt): for each topic its title and its
// sections, every formula kept as TeX beside the picture made from it. The format is told at
// the top of that file and in content/README.md.

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

WZORNIK_DECLARE_EXCEPTION(SourceError, Exception)

// One quantity a formula uses: its symbol in TeX as the formula writes it, its Polish name,
// its SI unit and, for a constant, the heading of its entry in "Stałe fizyczne".
struct QuantitySource
{
    QString symbol;
    QString name;
    QString unit;
    QString constant;
    int line = 0;
};
using QuantitySources = QList<QuantitySource>;

// A bulleted sub-heading with the one formula under it.
struct SubSection
{
    QString heading;
    QString formula;
    QuantitySources quantities;
};

// A heading over one or two formulas, or over bulleted sub-headings.
struct Section
{
    QString heading;
    QStringList formulas;
    QList<SubSection> subSections;
    QList<QuantitySources> quantities; // one list a formula
};

// One line of the prefix table: "10^exponent", the prefix's name and symbol.
struct PrefixRow
{
    QString exponent;
    QString name;
    QString symbol;
};

struct PrefixTableSource
{
    QStringList columns;
    QList<PrefixRow> rows;
};

struct SheetSource
{
    QString title;
    QList<Section> sections;
    PrefixTableSource table;

    bool isTable() const { return !table.columns.isEmpty(); }
    // Every formula of the sheet in document order, and each one's quantities.
    QStringList formulas() const;
    QList<QuantitySources> formulaQuantities() const;
};

namespace SheetSources {

// Reads the UTF-8 source text; throws SourceError naming the line of the first fault.
QList<SheetSource> parse(const QByteArray &utf8);

} // namespace SheetSources
