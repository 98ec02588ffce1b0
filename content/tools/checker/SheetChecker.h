#pragma once

// Checks one topic sheet against the conventions every sheet follows: the bytes and line ends,
// the header, font and colour tables, the body's paragraphs (title, sections, bulleted
// sub-headings, the prefix table), the formula pictures and the ending.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ContentCheck {

// A formula heading with what stands under it.
struct SectionFigures
{
    QString heading;
    int pictures = 0;
    QStringList subHeadings;
};

// What a formula's dense picture says it shows.
struct FormulaTextFigures
{
    QString description; // wzDescription: the linear text
    QString tex; // wzTeX
    QString quantities; // wzQuantities: lines of tab-separated fields, or empty
};

// A line of the prefix table: the power of ten, the prefix's name and its symbol.
struct PrefixLineFigures
{
    QString exponent; // with an ASCII minus
    QString name;
    QString symbol;
};

struct SheetFigures
{
    int paragraphs = 0, headings = 0, subHeadings = 0, pictures = 0, text = 0;
    int twoPictureSections = 0;
    int picturesAtFifteenTwips = 0, reducedPictures = 0;
    QStringList headingTexts; // formula headings in order
    QList<SectionFigures> sections; // in order
    QList<PrefixLineFigures> prefixLines; // the prefix sheet's, after its header line
    QList<FormulaTextFigures> formulaTexts; // in document order
    qint64 densePngBytes = 0;
    QString plainText; // all paragraphs, each followed by '\n'
};

struct SheetReport
{
    SheetFigures figures;
    QStringList faults;
};

class SheetChecker
{
public:
    // `name` is the item's name, which the title must repeat.
    static SheetReport check(const QString &name, const QByteArray &document);
};

} // namespace ContentCheck
