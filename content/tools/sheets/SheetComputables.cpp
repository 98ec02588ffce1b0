/*
 * Carries computable forms from their source text to the sheets in steps that rely on one order.
 * match pairs the forms with formulas, texts lists the TeX of the rearrangements that are not
 * numeric, setPictures hands the finished pictures back in that same order, and rtfValue writes
 * one form out. The list must not change between texts and setPictures, or pictures land on the
 * wrong rearrangements.
 */
#include "SheetComputables.h"

#include "LinearText.h"
#include "RtfText.h"

namespace SheetComputables {

QList<SheetComputable> match(const QList<SheetSource> &sheets, const QByteArray &rearrangements,
                             QStringList *unmatched)
{
    QString error;
    const QList<ComputableFormula> forms =
        Computable::parse(QString::fromUtf8(rearrangements), &error);
    if (!error.isEmpty())
        throw SourceError(QStringLiteral("rearrangements.txt: %1").arg(error));
    QList<bool> used(forms.size(), false);
    QList<SheetComputable> out;
    for (const SheetSource &sheet : sheets) {
        SheetComputable computable;
        // Each formula goes through LinearText::fromTex, so TeX outside its subset throws even
        // where no form exists for it.
        const auto add = [&](const QString &heading, const QString &tex) {
            const ComputableFormula *form =
                Computable::find(forms, sheet.title, heading, LinearText::fromTex(tex));
            // The pointer's distance from the start of the list is the form's index, which holds
            // because find points into forms and forms is const and never reallocates.
            if (form)
                used[form - forms.constData()] = true;
            // A formula without a form still takes an entry, which keeps positions in step with
            // the document.
            computable.append(form ? std::optional(*form) : std::nullopt);
        };
        for (const Section &section : sheet.sections) {
            for (const QString &tex : section.formulas)
                add(section.heading, tex);
            // A subsection's formula is looked up under both headings joined, as "Section:
            // Subsection".
            for (const SubSection &sub : section.subSections)
                add(section.heading + QStringLiteral(": ") + sub.heading, sub.formula);
        }
        out.append(computable);
    }
    for (qsizetype i = 0; i < forms.size(); ++i) {
        if (!used[i] && unmatched)
            unmatched->append(QStringLiteral("%1: %2 (%3)")
                                  .arg(forms[i].heading, forms[i].linearText, forms[i].sheet));
    }
    return out;
}

QStringList texts(const QList<SheetComputable> &computables)
{
    QStringList out;
    for (const SheetComputable &sheet : computables)
        for (const std::optional<ComputableFormula> &form : sheet)
            if (form)
                for (const Rearrangement &r : form->rearrangements)
                    if (!r.numeric) {
                        if (r.tex.isEmpty())
                            throw SourceError(
                                QStringLiteral("rearrangements.txt: %1 has no TeX").arg(r.display));
                        out.append(r.tex);
                    }
    return out;
}

void setPictures(QList<SheetComputable> &computables, const QList<QByteArray> &pngs)
{
    // Counts on past the end of pngs, where value() yields an empty array instead of failing. With
    // 5 rearrangements and 4 pictures the fifth gets an empty one, next ends at 5 and the check
    // below throws.
    qsizetype next = 0;
    for (SheetComputable &sheet : computables)
        for (std::optional<ComputableFormula> &form : sheet)
            if (form)
                for (Rearrangement &r : form->rearrangements)
                    if (!r.numeric)
                        r.picture = pngs.value(next++);
    if (next != pngs.size())
        throw SourceError(QStringLiteral("%1 rearrangements but %2 pictures were given")
                              .arg(next)
                              .arg(pngs.size()));
}

// Lines (a, b) and (c) become "a\tab b\line c". escapeProperty is used because escape would throw
// on characters such as subscript digits.
QByteArray rtfValue(const ComputableFormula &formula)
{
    QByteArray out;
    for (const QStringList &fields : Computable::propertyLines(formula)) {
        if (!out.isEmpty())
            out += "\\line ";
        QByteArray line;
        for (const QString &field : fields) {
            if (!line.isEmpty())
                line += "\\tab ";
            line += RtfText::escapeProperty(field);
        }
        out += line;
    }
    return out;
}

} // namespace SheetComputables
