/*
 * Compares what a sheet was found to hold with a built-in record of the sections and prefix lines
 * it must keep, and returns the differences as fault texts. An ordinary sheet is matched position
 * by position against its recorded sections, and the comparison ends at the first difference;
 * sections beyond the recorded ones are not looked at. The prefix sheet takes a path of its own,
 * which merges two fixed lists: one that must appear complete and in order, and one whose entries
 * may be slotted in by power. The tables are constant, so calls depend on no earlier call.
 */
#include "SeedOutline.h"

#include "ReferenceFigures.h"

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace ContentCheck {

namespace SeedOutline {

namespace {

// One sheet of the record: its name, which sections() compares exactly, and its sections in the
// order the sheet must show them.
struct SeedSheet
{
    QString name;
    QList<SectionFigures> sections;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The prefix sheet has no entry here, which is why check() treats it apart. Headings
// are later compared character for character, so a changed space, dash or accent in this table
// makes an unchanged sheet fail.
const QList<SeedSheet> &seed()
{
    // clang-format off
    // heading as the sheets write it now, pictures (those under its sub-headings included),
    // sub-headings
    static const QList<SeedSheet> sheets = {
        {u"Elektrostatyka"_s,
         {
             {u"Prawo Coulomba"_s, 2, {}},
             {u"Natężenie pola"_s, 2, {}},
             {u"Energia"_s, 1, {}},
             {u"Potencjał"_s, 1, {}},
             {u"Pojemność elektryczna"_s, 1, {}},
             {u"Pojemność kondensatora płaskiego"_s, 1, {}},
             {u"Energia kondensatora"_s, 1, {}},
             {u"Łączenie kondensatorów"_s, 2, {u"Połączenie szeregowe"_s, u"Połączenie równoległe"_s}},
         }},
        {u"Fale"_s,
         {
             {u"Długość fali"_s, 1, {}},
             {u"Prawo załamania"_s, 1, {}},
             {u"Siatka dyfrakcyjna"_s, 1, {}},
             {u"Poziom natężenia dźwięku"_s, 1, {}},
             {u"Efekt Dopplera"_s, 1, {}},
         }},
        {u"Fizyka współczesna"_s,
         {
             {u"Równoważność masy i energii"_s, 1, {}},
             {u"Pęd relatywistyczny"_s, 1, {}},
             {u"Dylatacja czasu"_s, 1, {}},
             {u"Energia fotonu"_s, 1, {}},
             {u"Pęd fotonu"_s, 1, {}},
             {u"Długość fali de Broglie'a"_s, 1, {}},
             {u"Zasada nieoznaczoności Heisenberga"_s, 1, {}},
             {u"Zjawisko fotoelektryczne"_s, 1, {}},
             {u"Prawo rozpadu promieniotwórczego"_s, 1, {}},
             {u"Energia elektronu w atomie wodoru"_s, 1, {}},
             {u"III prawo Keplera"_s, 1, {}},
         }},
        {u"Grawitacja"_s,
         {
             {u"Siła"_s, 1, {}},
             {u"Natężenie pola"_s, 2, {}},
             {u"Energia"_s, 1, {}},
             {u"Prędkości kosmiczne dla Ziemi"_s, 2, {}},
         }},
        {u"Hydrostatyka"_s,
         {
             {u"Siła parcia"_s, 1, {}},
             {u"Ciśnienie hydrostatyczne"_s, 1, {}},
             {u"Siła wyporu"_s, 1, {}},
         }},
        {u"Optyka"_s,
         {
             {u"Równanie soczewki i zwierciadła"_s, 1, {}},
             {u"Ogniskowa soczewki"_s, 1, {}},
             {u"Ogniskowa zwierciadła"_s, 1, {}},
             {u"Zdolność skupiająca"_s, 1, {}},
             {u"Kąt graniczny"_s, 1, {}},
             {u"Kąt Brewstera"_s, 1, {}},
         }},
        {u"Pole magnetyczne"_s,
         {
             {u"Siła Lorentza"_s, 1, {}},
             {u"Siła elektrodynamiczna"_s, 1, {}},
             {u"Strumień indukcji magnetycznej"_s, 1, {}},
             {u"Indukcja wokół przewodnika prostoliniowego"_s, 1, {}},
             {u"Indukcja w środku pętli kołowej"_s, 1, {}},
             {u"Indukcja wewnątrz zwojnicy"_s, 1, {}},
             {u"Oddziaływanie przewodników z prądem"_s, 1, {}},
             {u"Siła elektromotoryczna indukcji"_s, 1, {}},
             {u"Siła elektromotoryczna samoindukcji"_s, 1, {}},
             {u"Indukcyjność zwojnicy"_s, 1, {}},
         }},
        {u"Prąd przemienny"_s,
         {
             {u"Siła elektromotoryczna prądnicy"_s, 1, {}},
             {u"Napięcie skuteczne"_s, 1, {}},
             {u"Natężenie skuteczne prądu"_s, 1, {}},
             {u"Transformator"_s, 1, {}},
             {u"Opór indukcyjny"_s, 1, {}},
             {u"Opór pojemnościowy"_s, 1, {}},
             {u"Częstotliwość rezonansowa obwodu LC"_s, 1, {}},
             {u"Zawada obwodu RLC"_s, 1, {}},
         }},
        {u"Prąd stały"_s,
         {
             {u"Natężenie prądu"_s, 1, {}},
             {u"Prawo Ohma"_s, 1, {}},
             {u"Łączenie oporników"_s, 2, {u"Połączenie szeregowe"_s, u"Połączenie równoległe"_s}},
             {u"Opór przewodnika"_s, 1, {}},
             {u"Prawo Ohma dla całego obwodu"_s, 1, {}},
             {u"Moc"_s, 1, {}},
         }},
        {u"Ruch drgający"_s,
         {
             {u"Wychylenie"_s, 1, {}},
             {u"Prędkość"_s, 1, {}},
             {u"Przyspieszenie"_s, 1, {}},
             {u"Siła"_s, 1, {}},
             {u"Okres drgań wahadła matematycznego"_s, 1, {}},
             {u"Okres drgań ciała na sprężynie"_s, 1, {}},
         }},
        {u"Ruch obrotowy"_s,
         {
             {u"Prędkość kątowa"_s, 1, {}},
             {u"Kąt obrotu"_s, 1, {}},
             {u"Moment siły"_s, 1, {}},
             {u"Moment bezwładności"_s, 1, {}},
             {u"Moment pędu"_s, 1, {}},
             {u"Przyspieszenie kątowe"_s, 1, {}},
             {u"Energia"_s, 1, {}},
         }},
        {u"Ruch po okręgu"_s,
         {
             {u"Częstotliwość"_s, 1, {}},
             {u"Prędkość kątowa"_s, 1, {}},
             {u"Przyspieszenie dośrodkowe"_s, 1, {}},
             {u"Siła dośrodkowa"_s, 1, {}},
         }},
        {u"Ruch prostoliniowy"_s,
         {
             {u"Prędkość"_s, 2, {}},
             {u"Droga"_s, 1, {}},
             {u"Przyspieszenie"_s, 1, {}},
             {u"Pęd"_s, 1, {}},
             {u"Siła tarcia"_s, 1, {}},
             {u"Praca"_s, 1, {}},
             {u"Energia kinetyczna"_s, 1, {}},
             {u"Moc"_s, 1, {}},
         }},
        {u"Sprężystość"_s,
         {
             {u"Siła sprężystości"_s, 1, {}},
             {u"Energia"_s, 1, {}},
         }},
        {u"Stałe fizyczne"_s,
         {
             {u"Normalne przyspieszenie ziemskie"_s, 1, {}},
             {u"Masa Ziemi"_s, 1, {}},
             {u"Średni promień Ziemi"_s, 1, {}},
             {u"Stała grawitacji"_s, 1, {}},
             {u"Stała Avogadra"_s, 1, {}}, // the seed wrote "Liczba Avogadra"
             {u"Objętość molowa gazu (0\u00a0°C, 101\u00a0325\u00a0Pa)"_s, 1, {}}, // the seed had plain spaces
             {u"Stała gazowa"_s, 1, {}},
             {u"Stała Boltzmanna"_s, 1, {}},
             {u"Przenikalność elektryczna próżni"_s, 1, {}},
             {u"Przenikalność magnetyczna próżni"_s, 1, {}},
             {u"Prędkość światła w próżni"_s, 1, {}},
             {u"Stała Plancka"_s, 2, {}},
             {u"Ładunek elementarny"_s, 1, {}},
             {u"Masa spoczynkowa elektronu"_s, 1, {}},
             {u"Masa spoczynkowa protonu"_s, 1, {}},
             {u"Masa spoczynkowa neutronu"_s, 1, {}},
             {u"Jednostka masy atomowej"_s, 1, {}},
         }},
        {u"Termodynamika"_s,
         {
             {u"Ciśnienie"_s, 2, {}},
             {u"Gęstość"_s, 1, {}},
             {u"Ciepło"_s, 1, {}},
             {u"Ciepło przemiany fazowej"_s, 1, {}},
             {u"Równanie stanu gazu doskonałego"_s, 1, {}},
             {u"Równanie Clapeyrona"_s, 1, {}},
             {u"Ciepło molowe"_s, 2, {}},
             {u"Pierwsza zasada termodynamiki"_s, 1, {}},
             {u"Praca gazu przy stałym ciśnieniu"_s, 1, {}},
             {u"Sprawność silnika cieplnego"_s, 1, {}},
             {u"Sprawność cyklu Carnota"_s, 1, {}},
         }},
    };
    // clang-format on
    return sheets;
}

QString describe(const SectionFigures &s)
{
    QString text = QStringLiteral("\"%1\" with %2 picture(s)").arg(s.heading).arg(s.pictures);
    // The join supplies the quotes between two sub-headings and the pattern supplies the outer
    // pair, so a list of two reads "A", "B".
    if (!s.subHeadings.isEmpty())
        text += QStringLiteral(" under \"%1\"").arg(s.subHeadings.join(QStringLiteral("\", \"")));
    return text;
}

// All three parts must agree, the sub-headings in their order too, so an extra picture in a seed
// section is as much a difference as a renamed heading.
bool sameSection(const SectionFigures &a, const SectionFigures &b)
{
    return a.heading == b.heading && a.pictures == b.pictures && a.subHeadings == b.subHeadings;
}

QString describe(const PrefixLineFigures &l)
{
    return QStringLiteral("10^%1 %2 %3").arg(l.exponent, l.name, l.symbol);
}

// Exponents are compared as text: "9" and "09" would differ although toInt() makes 9 of both. The
// lines must therefore arrive in the plain form of prefixLines(), with an ASCII hyphen as the
// minus.
bool sameLine(const PrefixLineFigures &a, const PrefixLineFigures &b)
{
    return a.exponent == b.exponent && a.name == b.name && a.symbol == b.symbol;
}

// Walks the sheet's lines once, while `next` marks the first seed line not yet met. A line equal
// to that one moves the mark on; any other has to be an addable prefix in its proper place. With
// eksa, peta, tera and giga on top, the first three are accepted while `next` is 0, and giga then
// moves it to 1. If a seed line is left out the mark stays on it, so the seed lines after it are
// reported as well.
QStringList checkPrefixLines(const QList<PrefixLineFigures> &lines)
{
    QStringList faults;
    const QList<PrefixLineFigures> kept = prefixLines();
    const QList<PrefixLineFigures> addable = addablePrefixLines();
    qsizetype next = 0; // the seed's next line to find
    QList<PrefixLineFigures> added;
    // Starts at the largest int so that the first line passes the test for falling powers.
    int previousPower = std::numeric_limits<int>::max(); // of the line before, seed or added
    for (const PrefixLineFigures &line : lines) {
        const int power = line.exponent.toInt();
        // Every line leaves its power here, seed lines and faulty ones included, so `before`
        // belongs to the line directly above.
        const int before = std::exchange(previousPower, power);
        if (next < kept.size() && sameLine(line, kept[next])) {
            ++next;
            continue;
        }
        // An added prefix stands where its power puts it: after every seed line of a higher
        // power, before every one of a lower power, and below the added one above it.
        const auto known =
            std::find_if(addable.cbegin(), addable.cend(),
                         [&](const PrefixLineFigures &a) { return sameLine(a, line); });
        // The seed's neighbours bound the place, which works only because prefixLines() runs from
        // high to low. For tera with `next` at 0, only giga is compared (9 < 12). For femto after
        // piko, `next` is 11, the end of the list, and only piko is compared (-12 > -15). Femto
        // with piko still to come fails, since -12 is not below -15.
        const bool inOrder = (next == 0 || kept[next - 1].exponent.toInt() > power) &&
            (next == kept.size() || kept[next].exponent.toInt() < power) && before > power;
        // A line gets at most one fault, the first that fits. A prefix repeated directly beneath
        // itself fails `before > power` and is reported as out of order; the message for a double
        // needs a higher power in between, as in peta, eksa, peta at the top of the table.
        if (known == addable.cend())
            faults.append(
                QStringLiteral("the prefix line %1 is neither the seed's next (%2) nor one "
                               "that may be added")
                    .arg(describe(line),
                         next < kept.size() ? describe(kept[next]) : QStringLiteral("none")));
        else if (!inOrder)
            faults.append(
                QStringLiteral("the added prefix line %1 stands out of the order of powers")
                    .arg(describe(line)));
        else if (std::any_of(added.cbegin(), added.cend(),
                             [&](const PrefixLineFigures &a) { return sameLine(a, line); }))
            faults.append(QStringLiteral("the added prefix line %1 stands twice in the table")
                              .arg(describe(line)));
        // Faulty lines are remembered too, so a prefix that was first misplaced still counts as
        // present when it comes again.
        added.append(line);
    }
    // Only the first seed line not reached is named, even if more are left after it.
    if (next < kept.size())
        faults.append(QStringLiteral("the prefix table lacks the seed's line %1, or has it out of "
                                     "order")
                          .arg(describe(kept[next])));
    return faults;
}

} // namespace

// The list is returned by value, so a caller may change its copy without touching the record. An
// empty result is what check() takes to mean that there is nothing to compare.
QList<SectionFigures> sections(const QString &name)
{
    for (const SeedSheet &s : seed()) {
        if (s.name == name)
            return s.sections;
    }
    return {};
}

// Falling powers are a precondition of checkPrefixLines(), which uses neighbours in this list as
// bounds. The symbol of mikro is U+00B5, the micro sign; the Greek letter mu looks alike but would
// not compare equal.
QList<PrefixLineFigures> prefixLines()
{
    return {
        {u"9"_s, u"giga"_s, u"G"_s},        {u"6"_s, u"mega"_s, u"M"_s},
        {u"3"_s, u"kilo"_s, u"k"_s},        {u"2"_s, u"hekto"_s, u"h"_s},
        {u"1"_s, u"deka"_s, u"da"_s},       {u"-1"_s, u"decy"_s, u"d"_s},
        {u"-2"_s, u"centy"_s, u"c"_s},      {u"-3"_s, u"mili"_s, u"m"_s},
        {u"-6"_s, u"mikro"_s, u"\u00b5"_s}, {u"-9"_s, u"nano"_s, u"n"_s},
        {u"-12"_s, u"piko"_s, u"p"_s},
    };
}

// An entry needs a power that prefixLines() does not use, because the order test asks for strict
// inequality on both sides.
QList<PrefixLineFigures> addablePrefixLines()
{
    return {{u"18"_s, u"eksa"_s, u"E"_s},
            {u"15"_s, u"peta"_s, u"P"_s},
            {u"12"_s, u"tera"_s, u"T"_s},
            {u"-15"_s, u"femto"_s, u"f"_s},
            {u"-18"_s, u"atto"_s, u"a"_s}};
}

QStringList check(const QString &name, const SheetFigures &figures)
{
    // This has to come before the section lookup: sections() gives nothing for the prefix sheet,
    // and the empty-list return below would then pass it unchecked.
    if (name == ReferenceFigures::PrefixSheet)
        return checkPrefixLines(figures.prefixLines);
    const QList<SectionFigures> kept = sections(name);
    if (kept.isEmpty())
        return {};
    QStringList faults;
    const QList<SectionFigures> &have = figures.sections;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // A sheet that is too short gets one fault, for the first section missing. With two seed
        // sections and one found, i is 1 and the message speaks of section 2.
        if (i >= have.size()) {
            faults.append(
                QStringLiteral("section %1 should be the seed's %2; the sheet ends before it")
                    .arg(i + 1)
                    .arg(describe(kept[i])));
            break;
        }
        if (!sameSection(have[i], kept[i])) {
            faults.append(QStringLiteral("section %1 is %2, not the seed's %3")
                              .arg(i + 1)
                              .arg(describe(have[i]), describe(kept[i])));
            break; // one slip shifts every section after it
        }
    }
    return faults;
}

} // namespace SeedOutline

} // namespace ContentCheck
