/*
 * Reads the tab-separated lines that describe computable formulas, and writes a formula's own
 * lines back in the same layout. One reader, parse, serves both sources: fromProperty puts an
 * empty formula line before a sheet's text and hands the whole to it. The order of lines matters,
 * since a quantity or rearrangement joins the latest formula line and a rearrangement must name a
 * quantity already read there. The first bad line discards everything read so far.
 */
#include "Computable.h"

// The pointer leads into `quantities`, so it holds only as long as that list is left unchanged.
const ComputableQuantity *ComputableFormula::quantity(const QString &name) const
{
    for (const ComputableQuantity &q : quantities)
        if (q.name == name)
            return &q;
    return nullptr;
}

// Nothing in parse refuses a second rearrangement of the same quantity; the one on the earlier
// line wins here.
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
    // The empty list is also what a text without formulas gives, so only `error` tells the two
    // apart. Lines are counted from 0 in the loop and from 1 in the message.
    const auto fail = [&](qsizetype line, const QString &what) {
        if (error)
            *error = QStringLiteral("Wiersz %1: %2").arg(line + 1).arg(what);
        return QList<ComputableFormula> {};
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // With CRLF line ends the "\r" would stay on the last field, and a condition ">0\r" would
        // be refused as unknown.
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
            // Five fields are the least because the condition's place must be there even when it
            // is empty; the unit may be empty too, the name and symbol not.
            if (f.size() < 5 || f.size() > 7 || f[1].isEmpty() || f[2].isEmpty())
                return fail(i, QStringLiteral("zła wielkość"));
            // The first entry is a null string, which equals an empty field, so a quantity without
            // a condition passes.
            static const QStringList conditions = {{}, u">0"_qs, u">=0"_qs, u"!=0"_qs};
            if (!conditions.contains(f[4]))
                return fail(i, QStringLiteral("nieznany warunek %1").arg(f[4]));
            formula.quantities.append({f[1], f[2], f[3], f[4], f.value(5), f.value(6)});
        } else if (kind == u"solved" || kind == u"numeric") {
            const bool numeric = kind == u"numeric";
            if (f.size() < 4 || f.size() > (numeric ? 4 : 7) || f[2].isEmpty())
                return fail(i, QStringLiteral("złe przekształcenie"));
            if (!formula.quantity(f[1]))
                return fail(i,
                            QStringLiteral("przekształcenie dla nieznanej wielkości %1").arg(f[1]));
            QByteArray picture;
            if (f.size() == 7) {
                auto decoded = QByteArray::fromBase64Encoding(
                    f[6].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                // A seventh field must hold a picture: propertyLines drops an empty one instead of
                // writing it.
                if (!decoded || f[6].isEmpty())
                    return fail(i, QStringLiteral("obraz przekształcenia nie jest w base64"));
                picture = std::move(*decoded);
            }
            formula.rearrangements.append(
                {f[1], f[2], f[3], f.value(4), numeric, f.value(5), picture});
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

QList<QStringList> propertyLines(const ComputableFormula &formula)
{
    QList<QStringList> lines;
    for (const ComputableQuantity &q : formula.quantities) {
        QStringList fields = {QStringLiteral("quantity"),
                              q.name,
                              q.symbol,
                              q.unit,
                              q.condition,
                              q.constant,
                              q.fromConstant};
        // The first five fields stay, as parse demands them: a quantity without a constant keeps
        // an empty condition at the end.
        while (fields.size() > 5 && fields.last().isEmpty())
            fields.removeLast();
        lines.append(fields);
    }
    for (const Rearrangement &r : formula.rearrangements) {
        if (r.numeric) {
            lines.append({QStringLiteral("numeric"), r.name, r.expression, r.display});
            continue;
        }
        QStringList fields = {QStringLiteral("solved"),
                              r.name,
                              r.expression,
                              r.display,
                              r.why,
                              r.tex,
                              QString::fromLatin1(r.picture.toBase64())};
        // Only trailing fields go. An empty `why` before a TeX text stays, or the TeX would be
        // read as the reason.
        while (fields.size() > 4 && fields.last().isEmpty())
            fields.removeLast();
        lines.append(fields);
    }
    return lines;
}

std::optional<ComputableFormula> fromProperty(const QString &value, QString *error)
{
    // The formula line the file has: the sheet, heading and linear text are the picture's own.
    QString text = QStringLiteral("formula\t\t\t\n");
    text += QString(value).replace(QChar::LineSeparator, u'\n');
    // Line numbers in this message count the added formula line, so the property's first line is
    // number 2.
    QString why;
    QList<ComputableFormula> formulas = parse(text, &why);
    // After a failed parse the list is empty, and the size test keeps formulas[0] from being
    // reached. A property with a formula line of its own gives two formulas and is refused.
    if (formulas.size() != 1 || formulas[0].quantities.isEmpty() ||
        formulas[0].rearrangements.isEmpty()) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("brak wielkości lub przekształceń") : why;
        return std::nullopt;
    }
    return std::move(formulas[0]);
}

} // namespace Computable
