#include "FormulaTable.h"

#include "FormulaQuantities.h"
#include "LinearText.h"

namespace {

// A table cell: the pipes escaped, as Markdown tables want even inside code spans.
QString cell(QString text)
{
    return text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
}

// "F – siła [N]", one a line; a constant names its entry.
QString legend(const QuantitySources &quantities)
{
    QStringList lines;
    for (const QuantitySource &q : quantities) {
        QString line =
            QStringLiteral("%1 – %2 [%3]").arg(FormulaQuantities::linearSymbol(q), q.name, q.unit);
        if (!q.constant.isEmpty())
            line += QStringLiteral(" (%1: %2)").arg(FormulaQuantities::ConstantsSheet, q.constant);
        lines.append(line);
    }
    return lines.join(QStringLiteral("<br>"));
}

QString row(const QString &heading, const QString &tex, const QuantitySources &quantities)
{
    return QStringLiteral("| %1 | `%2` | %3 | %4 |\n")
        .arg(cell(heading), cell(tex), cell(LinearText::fromTex(tex)), cell(legend(quantities)));
}

// " > 0", " ≥ 0", " ≠ 0" or nothing.
QString conditionText(const QString &condition)
{
    if (condition == QLatin1String(">0"))
        return QStringLiteral(" > 0");
    if (condition == QLatin1String(">=0"))
        return QStringLiteral(" ≥ 0");
    if (condition == QLatin1String("!=0"))
        return QStringLiteral(" ≠ 0");
    return {};
}

// Each computable formula of a sheet: its quantities, then each rearrangement as the
// calculator shows it, its muparser form beside it.
QString computableList(const SheetComputable &computable)
{
    QString out;
    for (const std::optional<ComputableFormula> &form : computable) {
        if (!form)
            continue;
        if (out.isEmpty())
            out = QStringLiteral("\n### Computable forms\n");
        QStringList names;
        for (const ComputableQuantity &q : form->quantities)
            names.append(q.symbol + conditionText(q.condition));
        out += QStringLiteral("\n**%1**, `%2` (%3):\n\n")
                   .arg(form->heading, form->linearText, names.join(QStringLiteral(", ")));
        for (const Rearrangement &r : form->rearrangements) {
            if (r.numeric) {
                out += QStringLiteral("- %1: solved numerically, `%2` = 0\n")
                           .arg(form->quantity(r.name)->symbol, r.expression);
                continue;
            }
            out += QStringLiteral("- `%1`%2 — `%3`\n")
                       .arg(r.display,
                            r.why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.why),
                            r.expression);
        }
    }
    return out;
}

} // namespace

QByteArray FormulaTable::markdown(const QList<SheetSource> &sheets,
                                  const QList<SheetComputable> &computables)
{
    int count = 0;
    QString body;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const SheetSource &s = sheets[i];
        if (s.isTable())
            continue;
        body += QStringLiteral(
                    "\n## %1\n\n| Heading | TeX | Linear text | Quantities |\n|---|---|---|---|\n")
                    .arg(s.title);
        for (const Section &sec : s.sections) {
            for (int f = 0; f < sec.formulas.size(); ++f) {
                body += row(sec.heading, sec.formulas[f], sec.quantities.value(f));
                ++count;
            }
            for (const SubSection &sub : sec.subSections) {
                body += row(sec.heading + QStringLiteral(": ") + sub.heading, sub.formula,
                            sub.quantities);
                ++count;
            }
        }
        body += computableList(computables.value(i));
    }
    const QString head =
        QStringLiteral(
            "# The formulas' linear text\n\n"
            "Written by `wzornik-sheets` from `sources/sheets.txt` with the sheets; do not edit.\n"
            "Each of the %1 formulas under its heading: the TeX its picture is typeset from, and "
            "the linear text the writer derives from that TeX, which the sheet carries as the "
            "dense picture's alternative text (`wzDescription`; the TeX goes beside it as "
            "`wzTeX`), and its quantities, one a line: symbol, name, SI unit and, for a constant, "
            "its entry in \"Stałe fizyczne\" (`wzQuantities`). A screen reader speaks the linear "
            "text and a copy of the formula gives it as plain text. The rules are in "
            "content/README.md (\"Linear text\", \"Quantities\"). After a sheet's table, its "
            "computable formulas (`wzComputable`): each one's quantities with their conditions, "
            "and the formula solved for each, as the calculator shows it, beside the form it "
            "evaluates (from `sources/rearrangements.txt`, typeset for the calculator).\n")
            .arg(count);
    return (head + body).toUtf8();
}
