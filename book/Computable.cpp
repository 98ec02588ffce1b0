#include "Computable.h"

const ComputableQuantity *ComputableFormula::quantity(const QString &name) const
{
    for (const ComputableQuantity &q : quantities)
        if (q.name == name)
            return &q;
    return nullptr;
}

const Rearrangement *ComputableFormula::solvedFor(const QString &name) const
{
    for (const Rearrangement &r : rearrangements)
        if (r.name == name)
            return &r;
    return nullptr;
}

namespace Computable {

QList<ComputableFormula> parse(const QString &text, QString *error)
{
    QList<ComputableFormula> formulas;
    const QStringList lines = text.split(u'\n');
    const auto fail = [&](qsizetype line, const QString &what) {
        if (error)
            *error = QStringLiteral("Wiersz %1: %2").arg(line + 1).arg(what);
        return QList<ComputableFormula> {};
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'\t');
        const QString &kind = f[0];
        if (kind == u"formula") {
            if (f.size() != 4)
                return fail(i, QStringLiteral("wzór bez arkusza, nagłówka lub tekstu"));
            formulas.append({f[1], f[2], f[3], {}, {}});
            continue;
        }
        if (formulas.isEmpty())
            return fail(i, QStringLiteral("wiersz przed pierwszym wzorem"));
        ComputableFormula &formula = formulas.last();
        if (kind == u"quantity") {
            if (f.size() < 5 || f.size() > 7 || f[1].isEmpty() || f[2].isEmpty())
                return fail(i, QStringLiteral("zła wielkość"));
            static const QStringList conditions = {{}, u">0"_qs, u">=0"_qs, u"!=0"_qs};
            if (!conditions.contains(f[4]))
                return fail(i, QStringLiteral("nieznany warunek %1").arg(f[4]));
            formula.quantities.append({f[1], f[2], f[3], f[4], f.value(5), f.value(6)});
        } else if (kind == u"solved" || kind == u"numeric") {
            if (f.size() < 4 || f.size() > 5 || f[2].isEmpty())
                return fail(i, QStringLiteral("złe przekształcenie"));
            if (!formula.quantity(f[1]))
                return fail(i,
                            QStringLiteral("przekształcenie dla nieznanej wielkości %1").arg(f[1]));
            formula.rearrangements.append({f[1], f[2], f[3], f.value(4), kind == u"numeric"});
        } else {
            return fail(i, QStringLiteral("nieznany rodzaj wiersza %1").arg(kind));
        }
    }
    return formulas;
}

const ComputableFormula *find(const QList<ComputableFormula> &formulas, const QString &sheet,
                              const QString &heading, const QString &linearText)
{
    for (const ComputableFormula &formula : formulas)
        if (formula.sheet == sheet && formula.heading == heading &&
            formula.linearText == linearText)
            return &formula;
    return nullptr;
}

} // namespace Computable
