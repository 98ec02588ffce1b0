#pragma once

// The content's figures table, the one place they are kept: per topic sheet, the counts its
// structure must have and the sizes of the reference content set, printed beside ours. The
// checker holds the documents to it, test_sheets holds the sources to it, and the checker's
// tool writes it into content/README.md. A new formula changes its sheet's row only.

#include <QList>
#include <QString>

namespace ContentCheck {

struct ReferenceSheet
{
    QString name;
    int paragraphs, headings, subHeadings, pictures;
    int twoPictureSections; // sections with a second picture under their heading
    int text; // the reference set's, like the sizes: ours follow from our own documents
    int fileSize, size;
    QString ratio;
};

// A formula heading that heads sections in several sheets; the search lands on the first.
struct SharedHeading
{
    QString heading;
    QList<int> sheets; // in index order
};

struct ReferenceTotals
{
    int paragraphs = 0, headings = 0, subHeadings = 0, pictures = 0, twoPictureSections = 0;
    int text = 0;
    qint64 fileSize = 0, size = 0;
};

namespace ReferenceFigures {

const QList<ReferenceSheet> &topics();
const ReferenceSheet &about();
ReferenceTotals totals(); // over topics()

const QList<SharedHeading> &sharedHeadings();
// The most shared heading's word also stands inside other headings: in the text of six
// sheets within the seed's sections, and of four more ("Pole magnetyczne", "Ruch drgający",
// "Termodynamika", "Stałe fizyczne") in the sections added after them.
inline const QString EnergyWord = QStringLiteral("energia");
constexpr int SheetsWhoseTextHoldsEnergyWord = 10;

// The sheet that holds the prefix table instead of pictures, and the two whose connecting
// sections use bulleted sub-headings (the first of them with an empty paragraph before them).
inline const QString PrefixSheet = QStringLiteral("Przedrostki");
inline const QString CapacitorSheet = QStringLiteral("Elektrostatyka");
inline const QString ResistorSheet = QStringLiteral("Prąd stały");

} // namespace ReferenceFigures

} // namespace ContentCheck
