// wzornik-sheets [--keep-pictures] CONTENT_DIR
//
// Writes the seventeen topic sheets CONTENT_DIR/sheets/<Name>.rtf, their contact sheets
// CONTENT_DIR/sheets/contact/<index>.png and the table of linear texts CONTENT_DIR/formulas.md
// from CONTENT_DIR/sources/sheets.txt, with each computable formula's rearrangements from
// CONTENT_DIR/sources/rearrangements.txt, once every heading stands the same gap above its
// formula (SheetRhythm). The formulas are typeset with TeX; with --keep-pictures the sheets'
// formulas are taken from the sheets already written instead (for a change of wording alone),
// while the rearrangements, which the sheets carry only as properties, are typeset again
// either way. Prints each sheet's figures.

#include "ContactSheet.h"
#include "DensePng.h"
#include "FormulaBitmap.h"
#include "FormulaPicture.h"
#include "FormulaQuantities.h"
#include "FormulaTable.h"
#include "SheetComputables.h"
#include "SheetDocument.h"
#include "SheetPictures.h"
#include "SheetRhythm.h"
#include "SheetSource.h"
#include "TexRenderer.h"
#include "content/tools/pack/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Gives the whole file as bytes. A file that can't be opened throws and names its path, so callers
// don't mistake a missing source for an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SourceError(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

// Replaces the file's former content, since opening for writing alone truncates it. The flush
// belongs to the test: QFile buffers, so a full disk may show only when the buffer is handed to
// the system, after the write has reported every byte.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw SourceError(QStringLiteral("cannot write %1").arg(path));
}

// Returns 0 when all is written and 2 for a wrong command line; other failures leave as
// exceptions, which main turns into 1. The sources are read, matched and typeset before the first
// file is written.
int run(const QStringList &args)
{
    const bool keep = args.contains(QStringLiteral("--keep-pictures"));
    // The first argument is the program's own name. The option is taken out wherever it stands, so
    // it may come before or after the folder. A misspelt option stays in the list: with a folder
    // it makes two entries and ends in the usage line.
    QStringList rest = args.mid(1);
    rest.removeAll(QStringLiteral("--keep-pictures"));
    if (rest.size() != 1) {
        std::fputs("usage: wzornik-sheets [--keep-pictures] CONTENT_DIR\n", stderr);
        return 2;
    }
    const QDir content(rest[0]);
    const QList<SheetSource> sheets =
        SheetSources::parse(readFile(content.filePath(QStringLiteral("sources/sheets.txt"))));
    FormulaQuantities::check(sheets);
    // Forms without a sheet are only reported on stderr; the run goes on without them.
    QStringList unmatched;
    QList<SheetComputable> computables = SheetComputables::match(
        sheets, readFile(content.filePath(QStringLiteral("sources/rearrangements.txt"))),
        &unmatched);
    for (const QString &form : unmatched)
        std::fprintf(stderr, "wzornik-sheets: no sheet has the computable formula %s\n",
                     qPrintable(form));
    // Sheets and catalogue entries are paired by index alone from here on: sheet i is read from
    // and written to the file of entry i.
    const QList<CatalogueEntry> catalogue =
        StoreEntries(ReadCatalogue(content.filePath(QStringLiteral("sheets/catalogue.txt"))),
                     QStringLiteral("Dane"));
    if (sheets.size() != catalogue.size())
        throw SourceError(QStringLiteral("%1 sheets in the sources, %2 topics in the catalogue")
                              .arg(sheets.size())
                              .arg(catalogue.size()));
    // Equal counts are not enough: two topics in swapped order would each be written under the
    // other's file name.
    for (int i = 0; i < sheets.size(); ++i) {
        if (sheets[i].title != catalogue[i].name)
            throw SourceError(QStringLiteral("sheet %1 is \"%2\", the catalogue has \"%3\"")
                                  .arg(i)
                                  .arg(sheets[i].title, catalogue[i].name));
    }

    // One TeX run for every formula of every sheet, each rearrangement after them.
    const QStringList rearranged = SheetComputables::texts(computables);
    QList<QImage> renderedRearranged;
    QList<QList<FormulaPictures>> pictures(sheets.size());
    if (keep) {
        renderedRearranged =
            rearranged.isEmpty() ? QList<QImage>() : TexRenderer::render(rearranged);
        // The old sheets must be read here, before the last loop overwrites the same files.
        for (int i = 0; i < sheets.size(); ++i)
            pictures[i] = SheetPictures::read(
                readFile(content.filePath(QStringLiteral("sheets/") + catalogue[i].file)));
    } else {
        QStringList all;
        for (const SheetSource &s : sheets)
            all += s.formulas();
        // The boundary between the two kinds in the one list of renderings. With sheets of 3 and 2
        // formulas and 4 rearrangements it is 5: images 0 to 4 belong to the sheets, 5 to 8 to the
        // rearrangements.
        const qsizetype formulaCount = all.size();
        const QList<QImage> rendered = TexRenderer::render(all + rearranged);
        renderedRearranged = rendered.mid(formulaCount);
        // Runs on across the sheets without a reset, so these loops must visit the formulas in the
        // order in which they were added to the list above.
        int next = 0;
        for (int i = 0; i < sheets.size(); ++i) {
            for (const QString &f : sheets[i].formulas()) {
                try {
                    QImage dense;
                    const QImage screen = FormulaBitmap::fromRendering(
                        rendered[next++], TexRenderer::Oversampling, &dense);
                    // The dense image keeps the rendering's resolution, so its density is
                    // multiplied by the same factor as its pixels; otherwise the PNG would claim a
                    // size four times too wide and high.
                    pictures[i].append(
                        {screen,
                         DensePng::encode(
                             dense, FormulaPicture::PixelsPerMetre * TexRenderer::Oversampling)});
                } catch (const SourceError &e) {
                    // Thrown again with the formula's text in front, as the message alone need not
                    // tell which of the many formulas failed.
                    throw SourceError(QStringLiteral("%1: %2").arg(f, e.message()));
                }
            }
        }
    }

    QList<QByteArray> rearrangedPngs;
    // Only the dense image is kept; the screen-sized result is dropped, because rearrangements are
    // not shown on the sheet.
    for (qsizetype i = 0; i < renderedRearranged.size(); ++i) {
        try {
            QImage dense;
            FormulaBitmap::fromRendering(renderedRearranged[i], TexRenderer::Oversampling, &dense);
            rearrangedPngs.append(DensePng::encode(
                dense, FormulaPicture::PixelsPerMetre * TexRenderer::Oversampling));
        } catch (const SourceError &e) {
            throw SourceError(QStringLiteral("%1: %2").arg(rearranged[i], e.message()));
        }
    }
    // The PNGs stand in the order of the texts taken from the same computables, which must not be
    // reordered in between. This has to precede the writing of the sheets, which receive the
    // computables.
    SheetComputables::setPictures(computables, rearrangedPngs);

    // The contact sheets first, each heading's gap marked, so a sheet the rhythm check
    // refuses can be looked at; the sheets themselves are written only when it holds.
    QList<QList<QImage>> screens(sheets.size());
    // Gathered over all sheets before any is painted, because the usual gap is worked out from the
    // whole list.
    QList<HeadingGap> gaps;
    for (int i = 0; i < sheets.size(); ++i) {
        for (const FormulaPictures &p : pictures[i])
            screens[i].append(p.screen);
        gaps += SheetRhythm::measure(sheets[i], screens[i]);
    }
    const double usualGap = SheetRhythm::usual(gaps);
    QDir().mkpath(content.filePath(QStringLiteral("sheets/contact")));
    for (int i = 0; i < sheets.size(); ++i) {
        // Gaps are picked by title, not by index, so this relies on titles that differ between
        // sheets.
        QList<HeadingGap> own;
        for (const HeadingGap &g : gaps) {
            if (g.sheet == sheets[i].title)
                own.append(g);
        }
        const QString png = content.filePath(QStringLiteral("sheets/contact/%1.png").arg(i));
        if (!ContactSheet::paint(sheets[i], screens[i], own, usualGap).save(png, "PNG"))
            throw SourceError(QStringLiteral("cannot write %1").arg(png));
    }
    SheetRhythm::check(gaps);

    writeFile(content.filePath(QStringLiteral("formulas.md")),
              FormulaTable::markdown(sheets, computables));

    QTextStream out(stdout);
    // The columns must keep the order of the values streamed in the loop below.
    out << "index\tparagraphs\theadings\tsub-headings\tpictures\ttext\tFileSize\tname\n";
    for (int i = 0; i < sheets.size(); ++i) {
        const SheetSource &s = sheets[i];
        const QByteArray rtf = SheetDocument::write(s, pictures[i], computables[i]);
        writeFile(content.filePath(QStringLiteral("sheets/") + catalogue[i].file), rtf);

        const QStringList paragraphs = SheetDocument::paragraphTexts(s);
        // Counts UTF-16 units within the paragraphs, without the breaks between them: paragraphs
        // of 10 and 5 give 15. The FileSize column is the RTF's length in bytes instead.
        int text = 0, subHeadings = 0;
        for (const QString &p : paragraphs)
            text += int(p.size());
        for (const Section &sec : s.sections)
            subHeadings += int(sec.subSections.size());
        out << i << '\t' << paragraphs.size() << '\t' << s.sections.size() << '\t' << subHeadings
            << '\t' << pictures[i].size() << '\t' << text << '\t' << rtf.size() << '\t' << s.title
            << '\n';
    }
    out << "heading-to-formula gap: " << usualGap << " px on every sheet\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts for the contact sheets, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before it; a value the user has already set is kept.
    QGuiApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const Exception &e) {
        std::fprintf(stderr, "wzornik-sheets: %s\n", e.what());
        return 1;
    }
}
