/*
 * Keeps the expected figures as constant tables, built on first use and handed out by reference,
 * and adds the topic rows up on request. The shared headings refer to topic sheets by their
 * position in the topics table, so the two tables have to change together.
 */
#include "ReferenceFigures.h"

using namespace Qt::StringLiterals;

namespace ContentCheck {

namespace ReferenceFigures {

// Row order matters: sharedHeadings() counts rows from 0, so a row inserted in the middle shifts
// the indices after it. The ratio is stored text, not computed, and must follow its sizes: 341 of
// 884 is "38,57%".
const QList<ReferenceSheet> &topics()
{
    // clang-format off
    // name, paragraphs, headings, sub-headings, pictures, two-picture sections (this set's:
    // the seed's sections first, SeedOutline, then those added after them), text, FileSize,
    // Size, Ratio (the reference set's)
    static const QList<ReferenceSheet> sheets = {
        {u"Elektrostatyka"_s,       63, 17, 2, 24, 6, 162, 1078363, 25361, u"2,35%"_s},
        {u"Fale"_s,                 54, 16, 0, 21, 5,  81,  760053, 18471, u"2,43%"_s},
        {u"Fizyka współczesna"_s,  108, 33, 0, 41, 8, 234, 1539294, 34547, u"2,24%"_s},
        {u"Grawitacja"_s,           54, 16, 0, 21, 5,  66,  977098, 21983, u"2,25%"_s},
        {u"Hydrostatyka"_s,         22,  7, 0,  7, 0,  58,  129538,  4702, u"3,63%"_s},
        {u"Optyka"_s,               37, 12, 0, 12, 0, 101,  591848, 14620, u"2,47%"_s},
        {u"Pole magnetyczne"_s,     55, 18, 0, 18, 0, 207, 1133843, 30321, u"2,67%"_s},
        {u"Prąd przemienny"_s,      49, 16, 0, 16, 0, 153, 1126479, 26356, u"2,34%"_s},
        {u"Prąd stały"_s,           46, 13, 2, 16, 2, 105,  550670, 14120, u"2,56%"_s},
        {u"Przedrostki"_s,          19,  0, 0,  0, 0, 197,     884,   341, u"38,57%"_s},
        {u"Ruch drgający"_s,        36, 11, 0, 13, 2,  86,  713598, 21751, u"3,05%"_s},
        {u"Ruch obrotowy"_s,        64, 19, 0, 25, 6, 100,  760193, 19313, u"2,54%"_s},
        {u"Ruch po okręgu"_s,       16,  5, 0,  5, 0,  82,  447917,  9496, u"2,12%"_s},
        {u"Ruch prostoliniowy"_s,  121, 37, 0, 46, 9,  85,  758363, 20650, u"2,72%"_s},
        {u"Sprężystość"_s,          14,  4, 0,  5, 1,  35,  161753,  4035, u"2,49%"_s},
        {u"Stałe fizyczne"_s,      133, 42, 0, 48, 6, 427, 2607897, 65182, u"2,50%"_s},
        {u"Termodynamika"_s,        84, 25, 0, 33, 8, 186,  928117, 25572, u"2,76%"_s},
    };
    // clang-format on
    return sheets;
}

// Kept apart from topics(), so totals() leaves it out.
const ReferenceSheet &about()
{
    static const ReferenceSheet info {u"Info"_s, 12, 0, 0, 0, 0, 0, 42714, 8846, u"20,71%"_s};
    return info;
}

// Summed anew on each call from topics(), so a changed row needs no second edit here.
ReferenceTotals totals()
{
    ReferenceTotals t;
    for (const ReferenceSheet &s : topics()) {
        t.paragraphs += s.paragraphs;
        t.headings += s.headings;
        t.subHeadings += s.subHeadings;
        t.pictures += s.pictures;
        t.twoPictureSections += s.twoPictureSections;
        t.text += s.text;
        t.fileSize += s.fileSize;
        t.size += s.size;
    }
    return t;
}

// The numbers are zero-based rows of topics(): "Gęstość" with 4 and 16 stands in "Hydrostatyka"
// and "Termodynamika". They are kept ascending, because the first one is where the search lands.
const QList<SharedHeading> &sharedHeadings()
{
    static const QList<SharedHeading> headings = {
        {u"Energia"_s, {0, 3, 11, 14}},
        {u"Siła"_s, {3, 10}},
        {u"Moc"_s, {8, 13}},
        {u"Prędkość"_s, {10, 13}},
        {u"Przyspieszenie"_s, {10, 13}},
        {u"Natężenie pola"_s, {0, 3}},
        {u"Prędkość kątowa"_s, {11, 12}},
        {u"III prawo Keplera"_s, {2, 3}},
        {u"Gęstość"_s, {4, 16}},
    };
    return headings;
}

} // namespace ReferenceFigures

} // namespace ContentCheck
