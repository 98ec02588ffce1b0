#include "TexRenderer.h"

#include "SheetSource.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QByteArray mathSizes(int points)
{
    const QByteArray p = QByteArray::number(points);
    const QByteArray script = QByteArray::number(TexRenderer::ScriptPoints);
    return "\\DeclareMathSizes{" + p + "}{" + p + "}{" + script + "}{" + script + "}\n";
}

// Lines of the document before the first formula. Formula i stands on line FirstLine + 2 i,
// followed by an empty line: an error TeX notices only at that paragraph end (a group left
// open) is still reported on a line of its own formula.
const QByteArray Preamble = "\\documentclass[" + QByteArray::number(TexRenderer::FontPoints) +
    "pt]{article}\n"
    // A condition in words, small and in parentheses. Its Polish letters need the T1 encoding;
    // OT1 stays the default so that the spaces between a number and its unit keep their width.
    "\\usepackage[T1,OT1]{fontenc}\n"
    "\\newcommand{\\condition}[1]{\\text{\\small\\fontencoding{T1}\\selectfont(#1)}}\n"
    // A formula with its condition on a line of its own below, both flush left.
    "\\newcommand{\\withcondition}[2]{\\begin{array}{@{}l@{}}\\displaystyle #1\\\\[1pt]"
    "\\condition{#2}\\end{array}}\n"
    "\\usepackage{amsmath,amssymb}\n"
    // No script is set smaller than ScriptPoints, in the formula or in its condition: a script
    // within a script (the 1/2 of T_{1/2} in an exponent) in TeX's own five points, or a
    // condition's subscript in six, comes out three to four pixels high on the screen.
    + mathSizes(TexRenderer::FontPoints) + mathSizes(TexRenderer::ConditionPoints) +
    "\\pagestyle{empty}\n"
    "\\begin{document}\n";
constexpr int FirstLine = 10;

void run(const QString &program, const QStringList &arguments, const QString &dir,
         const QStringList &formulas)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted())
        throw SourceError(QStringLiteral("%1 does not start (content/tools/authoring-packages.txt "
                                         "lists what to install)")
                              .arg(program));
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QString log = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return;
    // TeX names the line of its first error as "l.N".
    static const QRegularExpression at(QStringLiteral("\\nl\\.(\\d+)"));
    const QRegularExpressionMatch m = at.match(log);
    const int line = m.hasMatch() ? m.captured(1).toInt() : 0;
    int index = line >= FirstLine ? (line - FirstLine) / 2 : -1;
    // A runaway argument runs to the end of the file; then the pages done so far tell
    // which formula it began in, as each formula ends its page.
    static const QRegularExpression pages(QStringLiteral("Output written on \\S+ \\((\\d+) page"));
    const QRegularExpressionMatch done = pages.match(log);
    if (index < 0 && log.contains(QLatin1String("Runaway argument")))
        index = done.hasMatch() ? done.captured(1).toInt() : 0;
    // TeX's own report starts at its first error mark.
    qsizetype from = log.indexOf(QLatin1String("Runaway argument"));
    if (from < 0)
        from = log.indexOf(QLatin1String("\n!"));
    const QString report = from < 0 ? log.right(1200) : log.mid(from, 800);
    if (index >= 0 && index < formulas.size())
        throw SourceError(
            QStringLiteral("TeX rejects the formula %1:\n%2").arg(formulas[index], report));
    throw SourceError(QStringLiteral("%1 failed:\n%2").arg(program, report));
}

} // namespace

QByteArray TexRenderer::document(const QStringList &formulas)
{
    QByteArray tex = Preamble;
    for (const QString &f : formulas) {
        for (const QChar c : f) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                throw SourceError(QStringLiteral("the formula %1 is not plain ASCII TeX").arg(f));
        }
        tex += "\\[" + f.toLatin1() + "\\]\\clearpage\n\n";
    }
    tex += "\\end{document}\n";
    return tex;
}

QList<QImage> TexRenderer::render(const QStringList &formulas)
{
    if (formulas.isEmpty())
        return {};
    QTemporaryDir dir;
    if (!dir.isValid())
        throw SourceError(QStringLiteral("no temporary folder for TeX"));
    QFile tex(dir.filePath(QStringLiteral("formulas.tex")));
    if (!tex.open(QIODevice::WriteOnly) || tex.write(document(formulas)) < 0)
        throw SourceError(QStringLiteral("cannot write %1").arg(tex.fileName()));
    tex.close();

    run(QStringLiteral("latex"),
        {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
         QStringLiteral("formulas.tex")},
        dir.path(), formulas);
    run(QStringLiteral("dvipng"),
        {QStringLiteral("-q"), QStringLiteral("-D"), QString::number(96 * Oversampling),
         QStringLiteral("-T"), QStringLiteral("tight"), QStringLiteral("-bg"),
         QStringLiteral("White"), QStringLiteral("-fg"), QStringLiteral("Black"),
         QStringLiteral("-z"), QStringLiteral("0"), QStringLiteral("-o"),
         QStringLiteral("page%03d.png"), QStringLiteral("formulas.dvi")},
        dir.path(), formulas);

    QList<QImage> images;
    for (int i = 0; i < formulas.size(); ++i) {
        const QString name =
            dir.filePath(QStringLiteral("page%1.png").arg(i + 1, 3, 10, QLatin1Char('0')));
        QImage image(name);
        if (image.isNull())
            throw SourceError(
                QStringLiteral("dvipng made no page for the formula %1").arg(formulas[i]));
        images.append(image);
    }
    return images;
}
