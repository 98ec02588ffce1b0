/*
 * Holds the sheets' formulas and their lists of quantities to each other, and writes such a list
 * as RTF. The check first gathers the headings that constants may name, then goes through each
 * sheet's formulas with one table of dimensions per sheet, so a symbol's meaning is compared
 * across sections. Symbols are matched in their linear-text form on both sides. The first mismatch
 * throws and ends the check.
 */
#include "FormulaQuantities.h"

#include "LinearText.h"
#include "RtfText.h"
#include "SiUnit.h"

#include <QHash>
#include <QSet>

namespace FormulaQuantities {

namespace {

// Headings write no-break spaces where the quantities' lines write plain ones.
QString comparable(QString heading)
{
    return heading.replace(QChar(0x00a0), QLatin1Char(' '));
}

struct Where
{
    // References only: a Where must not outlive the sheet and section it was made from.
    const SheetSource &sheet;
    const QString &heading;

    [[noreturn]] void fail(const QString &what) const
    {
        throw SourceError(QStringLiteral("\"%1\", \"%2\": %3").arg(sheet.title, heading, what));
    }
};

void checkFormula(const Where &where, const QString &tex, const QuantitySources &quantities,
                  const QSet<QString> &constants, QHash<QString, SiUnit::Dimension> &dimensions)
{
    const QStringList symbols = LinearText::symbols(tex);
    QSet<QString> explained;
    for (const QuantitySource &q : quantities) {
        QString symbol;
        // The TeX parser's error knows only the symbol's TeX, so it is rethrown with the sheet and
        // heading added.
        try {
            symbol = linearSymbol(q);
        } catch (const SourceError &e) {
            where.fail(QStringLiteral("the quantity %1: %2").arg(q.symbol, e.message()));
        }
        if (!symbols.contains(symbol))
            where.fail(
                QStringLiteral("the symbol %1 (%2) is not in %3").arg(symbol, q.symbol, tex));
        if (explained.contains(symbol))
            where.fail(QStringLiteral("the symbol %1 has two quantities").arg(symbol));
        explained.insert(symbol);
        QString error;
        const std::optional<SiUnit::Dimension> dimension = SiUnit::parse(q.unit, &error);
        if (!dimension)
            where.fail(QStringLiteral("the symbol %1: the unit \"%2\" is not an SI expression: %3")
                           .arg(symbol, q.unit, error));
        // The table outlives this call: a symbol given one dimension in an earlier formula of the
        // sheet can't take a different one here.
        const auto known = dimensions.constFind(symbol);
        if (known != dimensions.constEnd() && *known != *dimension)
            where.fail(QStringLiteral("the symbol %1 in %2 stands for another quantity elsewhere "
                                      "on the sheet; rename one")
                           .arg(symbol, q.unit));
        dimensions.insert(symbol, *dimension);
        if (!q.constant.isEmpty() && !constants.contains(comparable(q.constant)))
            where.fail(QStringLiteral("the symbol %1: \"%2\" is no heading of \"%3\"")
                           .arg(symbol, q.constant, ConstantsSheet));
    }
    // The loop above catches quantities without a symbol; this one catches symbols without a
    // quantity.
    for (const QString &s : symbols) {
        if (!explained.contains(s))
            where.fail(QStringLiteral("the symbol %1 of %2 has no quantity").arg(s, tex));
    }
}

} // namespace

QString linearSymbol(const QuantitySource &quantity)
{
    return LinearText::fromTex(quantity.symbol);
}

void check(const QList<SheetSource> &sheets)
{
    // Collected in a pass of its own, so the constants' sheet may stand anywhere in the list.
    QSet<QString> constants;
    for (const SheetSource &s : sheets) {
        if (s.title == ConstantsSheet) {
            for (const Section &sec : s.sections)
                constants.insert(comparable(sec.heading));
        }
    }
    for (const SheetSource &sheet : sheets) {
        QHash<QString, SiUnit::Dimension> dimensions;
        for (const Section &sec : sheet.sections) {
            const Where where {sheet, sec.heading};
            // value() gives an empty list where a formula has no entry, so a missing entry is
            // reported through its unexplained symbols instead of reading out of range.
            for (int f = 0; f < sec.formulas.size(); ++f)
                checkFormula(where, sec.formulas[f], sec.quantities.value(f), constants,
                             dimensions);
            for (const SubSection &sub : sec.subSections)
                checkFormula(where, sub.formula, sub.quantities, constants, dimensions);
        }
    }
}

QByteArray rtfValue(const QuantitySources &quantities)
{
    QByteArray out;
    for (const QuantitySource &q : quantities) {
        if (!out.isEmpty())
            out += "\\line ";
        // Three tabs are written even when the constant is empty, so the fields keep their
        // positions.
        out += RtfText::escapeProperty(linearSymbol(q)) + "\\tab " +
            RtfText::escapeProperty(q.name) + "\\tab " + RtfText::escapeProperty(q.unit) +
            "\\tab " + RtfText::escapeProperty(q.constant);
    }
    return out;
}

} // namespace FormulaQuantities
