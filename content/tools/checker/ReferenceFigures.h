#pragma once

// The catalogue's reference figures: per topic sheet, the counts its structure must have, and
// the sizes of the reference content set, printed beside ours.

#include <QList>
#include <QString>

namespace ContentCheck {

struct ReferenceSheet
{
    QString name;
    int paragraphs, headings, subHeadings, pictures, text;
    int fileSize, size;
    QString ratio;
};

namespace ReferenceFigures {

const QList<ReferenceSheet> &topics();
const ReferenceSheet &about();

// The sheet that holds the prefix table instead of pictures, and the two whose connecting
// sections use bulleted sub-headings (the first of them with an empty paragraph before them).
inline const QString PrefixSheet = QStringLiteral("Przedrostki");
inline const QString CapacitorSheet = QStringLiteral("Elektrostatyka");
inline const QString ResistorSheet = QStringLiteral("Prąd stały");

constexpr int TotalHeadings = 116;
constexpr int TotalSubHeadings = 4;
constexpr int TotalPictures = 126;
constexpr int TwoPictureSections = 8;

} // namespace ReferenceFigures

} // namespace ContentCheck
