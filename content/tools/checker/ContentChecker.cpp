/*
 * Checks a folder of content sheets against its catalogue, the reference figures and the built
 * form resource, and renders the outcome as Markdown tables. run() reads the catalogue, checks one
 * document per entry, compares the set as a whole in crossChecks(), and last attaches the figures
 * from the form. The ContentReport carries the result from there to allFaults() and table().
 * referenceTable() draws on the reference figures alone, and replaceBetween() puts a finished text
 * between two markers of a readme.
 */
#include "ContentChecker.h"

#include "ReferenceFigures.h"
#include "SeedOutline.h"
#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace ContentCheck {

namespace {

// An unreadable file and an empty one both give an empty array, so the caller must look at the
// flag.
QByteArray readFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// Joins store and name, for example Dane2/Info, because a name alone need not be unique across
// stores. The documents given to the form check and the figures it returns use this same key.
QString key(const CatalogueItem &item)
{
    return item.store + QLatin1Char('/') + item.name;
}

// Sets commas from the right: 1234567 becomes 1234,567 and then 1,234,567. The loop stops before
// position 0, so 123 gets no leading comma. The value must not be negative, as the sign would
// count as a digit.
QString thousands(qint64 value)
{
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

} // namespace

// Lists the faults by row in catalogue order, each with the item's name in front, and then those
// that concern the set as a whole. A row's faults come from the about check if it ran, otherwise
// from the sheet check.
QStringList ContentReport::allFaults() const
{
    QStringList all;
    for (const ContentRow &row : rows) {
        if (!row.present)
            all.append(
                QStringLiteral("%1: the document %2 is missing").arg(row.item.name, row.item.file));
        const QStringList &own = row.about ? row.about->faults : row.sheet.faults;
        for (const QString &f : own)
            all.append(row.item.name + QStringLiteral(": ") + f);
    }
    all += faults;
    return all;
}

// A missing or unreadable catalogue ends the run with a single fault, as there is nothing to check
// against. A missing document does not: it keeps its row, marked as not present, and the others
// are still checked.
ContentReport ContentChecker::run(const QString &sheets, const QString &formPath)
{
    ContentReport report;
    const QDir dir(sheets);
    bool ok = false;
    const QByteArray catalogueText = readFile(dir.filePath(QStringLiteral("catalogue.txt")), &ok);
    if (!ok) {
        report.faults.append(QStringLiteral("no catalogue.txt in %1").arg(sheets));
        return report;
    }
    QList<CatalogueItem> catalogue;
    try {
        catalogue = Catalogue::parse(catalogueText);
    } catch (const Exception &e) {
        report.faults.append(e.message());
        return report;
    }

    QHash<QString, QByteArray> documents;
    for (const CatalogueItem &item : catalogue) {
        ContentRow row;
        row.item = item;
        // Sets the row's presence flag as a side effect, which decides below whether the document
        // is checked at all.
        const QByteArray document = readFile(dir.filePath(item.file), &row.present);
        row.fileSize = document.size();
        if (row.present) {
            // Kept so that FormChecker gets the same bytes that were checked here. Missing
            // documents have no entry.
            documents.insert(key(item), document);
            // The store decides which checker applies: Dane holds topic sheets, and other items
            // are checked as the about sheet.
            if (item.store == QLatin1String("Dane"))
                row.sheet = SheetChecker::check(item.name, document);
            else
                row.about = AboutChecker::check(document);
        }
        report.rows.append(row);
    }
    // Runs after the loop, because it compares figures across the finished rows.
    report.faults += crossChecks(report);

    QFile form(formPath);
    // An empty path is reported just like a file that cannot be opened; the rows then keep no form
    // figures.
    if (formPath.isEmpty() || !form.open(QIODevice::ReadOnly)) {
        report.faults.append(QStringLiteral("the built form resource %1 is missing").arg(formPath));
    } else {
        report.formPresent = true;
        report.form = FormChecker::check(form.readAll(), catalogue, documents);
        report.faults += report.form.faults;
        // A second pass, because the form is checked only after the rows are complete. Items the
        // form lacks leave the row's figures unset, and table() shows blank cells for them.
        for (ContentRow &row : report.rows) {
            if (report.form.items.contains(key(row.item)))
                row.form = report.form.items.value(key(row.item));
        }
    }
    return report;
}

// Compares the set with the reference figures: the second store, the number, order and names of
// the topics, the figures of each sheet, and finally the totals that span sheets.
QStringList ContentChecker::crossChecks(const ContentReport &report)
{
    QStringList faults;
    const QList<ReferenceSheet> &reference = ReferenceFigures::topics();
    // Pointers into the report's rows; they stay valid because the report is constant here.
    QList<const ContentRow *> topics;
    for (const ContentRow &row : report.rows) {
        if (row.item.store == QLatin1String("Dane"))
            topics.append(&row);
    }
    // The one expected item adds 1 and other items outside Dane add 100, so the sum is 1 only for
    // exactly that item. None gives 0, the item listed twice gives 2, and the item with a stray
    // one gives 101.
    int about = 0;
    for (const ContentRow &row : report.rows) {
        if (row.item.store != QLatin1String("Dane"))
            about += row.item.store == QLatin1String("Dane2") &&
                    row.item.name == QLatin1String("Info") &&
                    row.item.file == QLatin1String("1.rtf")
                ? 1
                : 100;
    }
    if (about != 1)
        faults.append(
            QStringLiteral("the second store does not hold the one item Info from 1.rtf"));
    if (topics.size() != reference.size())
        faults.append(QStringLiteral("the catalogue lists %1 topics, not %2")
                          .arg(topics.size())
                          .arg(reference.size()));

    QHash<QString, QList<int>> headedBy; // heading text → sheets whose sections it heads
    QList<int> mentioningEnergy;
    for (int i = 0; i < topics.size(); ++i) {
        const ContentRow &row = *topics[i];
        // The catalogue may list more topics than the reference has, so the index is tested before
        // it is used. The surplus itself was reported above.
        if (i < reference.size() && row.item.name != reference[i].name)
            faults.append(QStringLiteral("topic %1 is \"%2\", not \"%3\"")
                              .arg(i)
                              .arg(row.item.name, reference[i].name));
        if (row.item.file != row.item.name + QStringLiteral(".rtf"))
            faults.append(
                QStringLiteral("topic \"%1\" comes from %2, not from its name followed by .rtf")
                    .arg(row.item.name, row.item.file));
        // A missing document has no figures to compare; allFaults() reports it from its row.
        if (!row.present)
            continue;
        const SheetFigures &f = row.sheet.figures;
        for (const QString &fault : SeedOutline::check(row.item.name, f))
            faults.append(row.item.name + QStringLiteral(": ") + fault);
        if (i < reference.size()) {
            const ReferenceSheet &r = reference[i];
            if (f.paragraphs != r.paragraphs || f.headings != r.headings ||
                f.subHeadings != r.subHeadings || f.pictures != r.pictures ||
                f.twoPictureSections != r.twoPictureSections)
                faults.append(QStringLiteral("%1: %2 paragraphs, %3 headings, %4 sub-headings, %5 "
                                             "pictures, %6 sections with two pictures; the table "
                                             "has %7, %8, %9, %10, %11")
                                  .arg(row.item.name)
                                  .arg(f.paragraphs)
                                  .arg(f.headings)
                                  .arg(f.subHeadings)
                                  .arg(f.pictures)
                                  .arg(f.twoPictureSections)
                                  .arg(r.paragraphs)
                                  .arg(r.headings)
                                  .arg(r.subHeadings)
                                  .arg(r.pictures)
                                  .arg(r.twoPictureSections));
        }
        // The set drops repeats, so a sheet that uses a heading twice is entered once. As i only
        // grows, the lists come out in ascending order, which the comparison with the shared
        // headings below relies on.
        for (const QString &h : QSet<QString>(f.headingTexts.cbegin(), f.headingTexts.cend()))
            headedBy[h].append(i);
        // A sheet counts once however often the word occurs, and an occurrence inside a longer
        // word counts too.
        if (f.plainText.contains(ReferenceFigures::EnergyWord, Qt::CaseInsensitive))
            mentioningEnergy.append(i);
    }

    // Both conditions are needed: the right number of topics, and a document for each of them.
    bool complete = topics.size() == reference.size();
    for (const ContentRow *row : topics)
        complete = complete && row->present;
    if (!complete)
        return faults; // the totals only mean something over the whole set

    const auto list = [](const QList<int> &sheets) {
        QStringList s;
        for (int i : sheets)
            s << QString::number(i);
        return s.join(QStringLiteral(", "));
    };
    for (const SharedHeading &shared : ReferenceFigures::sharedHeadings()) {
        // A heading that no sheet uses gives an empty list here, which is then reported as a
        // difference.
        const QList<int> sheets = headedBy.value(shared.heading);
        // The lists must match in order too, so the reference has to name its sheets in ascending
        // order.
        if (sheets != shared.sheets)
            faults.append(QStringLiteral("\"%1\" heads sections in sheets %2, not %3")
                              .arg(shared.heading, list(sheets), list(shared.sheets)));
    }
    if (mentioningEnergy.size() != ReferenceFigures::SheetsWhoseTextHoldsEnergyWord)
        faults.append(QStringLiteral("\"%1\" occurs in the text of %2 sheets, not %3")
                          .arg(ReferenceFigures::EnergyWord)
                          .arg(mentioningEnergy.size())
                          .arg(ReferenceFigures::SheetsWhoseTextHoldsEnergyWord));
    return faults;
}

// Builds the Markdown table row by row, adds up the topics on the way, and closes with the totals,
// the picture widths and the number of faults.
QString ContentChecker::table(const ContentReport &report)
{
    QString out = QStringLiteral("| Index | Name | Paragraphs | Headings | Sub-headings | Pictures "
                                 "| Text | FileSize | Size | Ratio |\n"
                                 "|---|---|---|---|---|---|---|---|---|---|\n");
    int index = 0;
    qint64 paragraphs = 0, headings = 0, subHeadings = 0, pictures = 0, text = 0;
    for (const ContentRow &row : report.rows) {
        const bool topic = !row.about.has_value();
        QString cells;
        if (!row.present) {
            cells = QStringLiteral("missing | | | | | |");
        } else if (topic) {
            const SheetFigures &f = row.sheet.figures;
            cells = QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 |")
                        .arg(f.paragraphs)
                        .arg(f.headings)
                        .arg(f.subHeadings)
                        .arg(f.pictures)
                        .arg(f.text)
                        .arg(thousands(row.fileSize));
            // Only sheets that are present add to the totals, so with a missing document the last
            // row covers the remaining ones.
            paragraphs += f.paragraphs;
            headings += f.headings;
            subHeadings += f.subHeadings;
            pictures += f.pictures;
            text += f.text;
        } else {
            cells = QStringLiteral("%1 | | | %2 objects | %3 | %4 |")
                        .arg(row.about->paragraphs)
                        .arg(row.about->objects)
                        .arg(row.about->text)
                        .arg(thousands(row.fileSize));
        }
        // Without form figures two blank cells are written, which keeps the number of columns the
        // same.
        const QString form = row.form
            ? QStringLiteral(" %1 | \"%2\" |").arg(thousands(row.form->size), row.form->ratio)
            : QStringLiteral(" | |");
        // The four texts go into one arg() call, which fills the places in a single pass, so a
        // percent sign with a digit inside a name or a ratio is not taken for a place marker.
        out += QStringLiteral("| %1 | %2 | %3%4\n")
                   .arg(topic ? QString::number(index) : QStringLiteral("%1/0").arg(row.item.store),
                        row.item.name, cells, form);
        if (topic)
            ++index;
    }
    // Left without a line end, since the cells for file size, size and ratio are added to this row
    // below.
    out += QStringLiteral("| | all topics | %1 | %2 | %3 | %4 | %5 |")
               .arg(paragraphs)
               .arg(headings)
               .arg(subHeadings)
               .arg(pictures)
               .arg(thousands(text));
    // Dane must come first: its cells finish the open row of totals, while Dane2 starts a row of
    // its own.
    for (const QString &store : {QStringLiteral("Dane"), QStringLiteral("Dane2")}) {
        if (!report.form.stores.contains(store))
            continue;
        const FormItemFigures &s = report.form.stores.value(store);
        if (store == QLatin1String("Dane"))
            out += QStringLiteral(" %1 | %2 | \"%3\" |")
                       .arg(thousands(s.fileSize), thousands(s.size), s.ratio);
        else
            out += QStringLiteral("\n| | store Dane2 | | | | | | %1 | %2 | \"%3\" |")
                       .arg(thousands(s.fileSize), thousands(s.size), s.ratio);
    }
    if (!report.form.stores.contains(QStringLiteral("Dane")))
        out += QStringLiteral(" | | |");
    int atFifteen = 0, reduced = 0;
    for (const ContentRow &row : report.rows) {
        atFifteen += row.sheet.figures.picturesAtFifteenTwips;
        reduced += row.sheet.figures.reducedPictures;
    }
    out += QStringLiteral(
               "\n\nPictures shown at 15 twips a pixel: %1; reduced to 3465-3990 twips wide: %2.")
               .arg(atFifteen)
               .arg(reduced);
    // Counts the combined list, so faults of single sheets and missing documents are included with
    // the general ones.
    const int faults = int(report.allFaults().size());
    out += QStringLiteral("\n\n%1\n")
               .arg(faults == 0 ? QStringLiteral("The checker finds no fault.")
                                : QStringLiteral("The checker finds %1 faults.").arg(faults));
    return out;
}

QString ContentChecker::referenceTable()
{
    QString out = QStringLiteral("| Index | Name | Paragraphs | Headings | Sub-headings | Pictures "
                                 "| Two-picture sections | Text | FileSize | Size | Ratio |\n"
                                 "|---|---|---|---|---|---|---|---|---|---|---|\n");
    const QList<ReferenceSheet> &topics = ReferenceFigures::topics();
    for (qsizetype i = 0; i < topics.size(); ++i) {
        const ReferenceSheet &r = topics[i];
        // The first seven values are filled in one by one, and the last call fills the four places
        // that remain, %8 to %11.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | \"%11\" |\n")
                   .arg(i)
                   .arg(r.name)
                   .arg(r.paragraphs)
                   .arg(r.headings)
                   .arg(r.subHeadings)
                   .arg(r.pictures)
                   .arg(r.twoPictureSections)
                   .arg(thousands(r.text), thousands(r.fileSize), thousands(r.size), r.ratio);
    }
    const ReferenceSheet &about = ReferenceFigures::about();
    out += QStringLiteral("| Dane2/0 | %1 | %2 | | | | | | %3 | %4 | \"%5\" |\n")
               .arg(about.name)
               .arg(about.paragraphs)
               .arg(thousands(about.fileSize), thousands(about.size), about.ratio);
    // The rows above show ratios stored with the reference figures, whereas this one is worked out
    // from the summed sizes.
    const ReferenceTotals t = ReferenceFigures::totals();
    out += QStringLiteral("| | all topics | %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | \"%9\" |\n")
               .arg(t.paragraphs)
               .arg(t.headings)
               .arg(t.subHeadings)
               .arg(t.pictures)
               .arg(t.twoPictureSections)
               .arg(thousands(t.text), thousands(t.fileSize), thousands(t.size),
                    FormChecker::ratioText(t.size, t.fileSize));
    return out;
}

// Replaces what stands between two markers, keeps the markers themselves, and returns false with
// the readme untouched if they are not found in this order.
bool ContentChecker::replaceBetween(QByteArray &readme, const char *beginMarker,
                                    const char *endMarker, const QString &text)
{
    const qsizetype begin = readme.indexOf(beginMarker);
    const qsizetype end = readme.indexOf(endMarker);
    // A missing end marker gives -1, which is smaller than a valid begin, so the second test
    // covers that case too.
    if (begin < 0 || end < begin)
        return false;
    // With AAoldBB and the markers AA and BB, begin is 0, from is 2 and end is 5, so the three
    // bytes of "old" are replaced.
    const qsizetype from = begin + qsizetype(strlen(beginMarker));
    // The added line break lies inside the span replaced next time, so repeated runs do not pile
    // up blank lines. The end marker follows the text directly; both tables end with a line break,
    // which puts it on its own line.
    readme.replace(from, end - from, "\n" + text.toUtf8());
    return true;
}

} // namespace ContentCheck
