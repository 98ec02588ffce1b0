#include "ReferenceFigures.h"

namespace ContentCheck {

namespace ReferenceFigures {

const QList<ReferenceSheet> &topics()
{
    static const QList<ReferenceSheet> sheets = {
        {QStringLiteral("Elektrostatyka"), 32, 8, 2, 11, 162, 1078363, 25361,
         QStringLiteral("2,35%")},
        {QStringLiteral("Fale"), 16, 5, 0, 5, 81, 760053, 18471, QStringLiteral("2,43%")},
        {QStringLiteral("Fizyka współczesna"), 34, 11, 0, 11, 234, 1539294, 34547,
         QStringLiteral("2,24%")},
        {QStringLiteral("Grawitacja"), 15, 4, 0, 6, 66, 977098, 21983, QStringLiteral("2,25%")},
        {QStringLiteral("Hydrostatyka"), 10, 3, 0, 3, 58, 129538, 4702, QStringLiteral("3,63%")},
        {QStringLiteral("Optyka"), 19, 6, 0, 6, 101, 591848, 14620, QStringLiteral("2,47%")},
        {QStringLiteral("Pole magnetyczne"), 31, 10, 0, 10, 207, 1133843, 30321,
         QStringLiteral("2,67%")},
        {QStringLiteral("Prąd przemienny"), 25, 8, 0, 8, 153, 1126479, 26356,
         QStringLiteral("2,34%")},
        {QStringLiteral("Prąd stały"), 23, 6, 2, 7, 105, 550670, 14120, QStringLiteral("2,56%")},
        {QStringLiteral("Przedrostki"), 14, 0, 0, 0, 197, 884, 341, QStringLiteral("38,57%")},
        {QStringLiteral("Ruch drgający"), 19, 6, 0, 6, 86, 713598, 21751, QStringLiteral("3,05%")},
        {QStringLiteral("Ruch obrotowy"), 22, 7, 0, 7, 100, 760193, 19313, QStringLiteral("2,54%")},
        {QStringLiteral("Ruch po okręgu"), 13, 4, 0, 4, 82, 447917, 9496, QStringLiteral("2,12%")},
        {QStringLiteral("Ruch prostoliniowy"), 26, 8, 0, 9, 85, 758363, 20650,
         QStringLiteral("2,72%")},
        {QStringLiteral("Sprężystość"), 7, 2, 0, 2, 35, 161753, 4035, QStringLiteral("2,49%")},
        {QStringLiteral("Stałe fizyczne"), 53, 17, 0, 18, 427, 2607897, 65182,
         QStringLiteral("2,50%")},
        {QStringLiteral("Termodynamika"), 36, 11, 0, 13, 186, 928117, 25572,
         QStringLiteral("2,76%")},
    };
    return sheets;
}

const ReferenceSheet &about()
{
    static const ReferenceSheet info {QStringLiteral("Info"),  12, 0, 0, 0, 0, 42714, 8846,
                                      QStringLiteral("20,71%")};
    return info;
}

} // namespace ReferenceFigures

} // namespace ContentCheck
