#include "FormulaTable.h"

#include "LinearText.h"

namespace {

// A table cell: the pipes escaped, as Markdown tables want even inside code spans.
QString cell(QString text)
{
    return text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
}

QString row(const QString &heading, const QString &tex)
{
    return QStringLiteral("| %1 | `%2` | %3 |\n")
        .arg(cell(heading), cell(tex), cell(LinearText::fromTex(tex)));
}

} // namespace

QByteArray FormulaTable::markdown(const QList<SheetSource> &sheets)
{
    int count = 0;
    QString body;
    for (const SheetSource &s : sheets) {
        if (s.isTable())
            continue;
        body += QStringLiteral("\n## %1\n\n| Heading | TeX | Linear text |\n|---|---|---|\n")
                    .arg(s.title);
        for (const Section &sec : s.sections) {
            for (const QString &f : sec.formulas) {
                body += row(sec.heading, f);
                ++count;
            }
            for (const SubSection &sub : sec.subSections) {
                body += row(sec.heading + QStringLiteral(": ") + sub.heading, sub.formula);
                ++count;
            }
        }
    }
    const QString head =
        QStringLiteral(
            "# The formulas' linear text\n\n"
            "Written by `wzornik-sheets` from `sources/sheets.txt` with the sheets; do not edit.\n"
            "Each of the %1 formulas under its heading: the TeX its picture is typeset from, and "
            "the linear text the writer derives from that TeX, which the sheet carries as the "
            "dense picture's alternative text (`wzDescription`; the TeX goes beside it as "
            "`wzTeX`). A screen reader speaks the linear text and a copy of the formula gives "
            "it as plain text. The rules are in content/README.md (\"Linear text\").\n")
            .arg(count);
    return (head + body).toUtf8();
}
