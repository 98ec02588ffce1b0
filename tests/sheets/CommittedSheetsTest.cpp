// The committed sources and sheets: every sheet is exactly what the writer makes of its
// source and its pictures, each computable formula carrying its rearrangements as the
// program reads them back, and the sources' structure is the figures table's.

#include "DensePng.h"
#include "FormulaTable.h"
#include "PrefixTable.h"
#include "ReferenceFigures.h"
#include "SheetComputables.h"
#include "SheetDocument.h"
#include "SheetPictures.h"
#include "SheetRhythm.h"
#include "SheetSource.h"
#include "book/Formula.h"
#include "content/tools/pack/Catalogue.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a wrong path raises
// no error here. It shows only in what the caller checks next: the sizes in SetUp(), or the test
// that a committed sheet is not empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// WZORNIK_SOURCE_DIR has to be defined as a string literal at compile time, since it is joined to
// the literal beside it. The tests thus read the files of the source tree itself.
const QString Content = QStringLiteral(WZORNIK_SOURCE_DIR "/content");

namespace Figures = ContentCheck::ReferenceFigures;

// An index means the same sheet in sources, catalogue, computables and Figures::topics(); the
// tests walk these side by side and never look a sheet up by its catalogue name. GoogleTest builds
// a new fixture for each test, so nothing a test does to the lists reaches another one.
class CommittedSheets : public ::testing::Test
{
protected:
    // The assertions are fatal, and GoogleTest does not run a test's body after a fatal failure in
    // SetUp(). That is why the bodies may index one list with the bounds of another.
    void SetUp() override
    {
        sources = SheetSources::parse(readFile(Content + QStringLiteral("/sources/sheets.txt")));
        // The entries have to come out in the order of the blocks in sheets.txt, because they are
        // paired by position alone. A swapped pair passes the size checks below and is caught
        // later, where title and name are compared.
        catalogue = StoreEntries(ReadCatalogue(Content + QStringLiteral("/sheets/catalogue.txt")),
                                 QStringLiteral("Dane"));
        // Both sizes are held before the forms are matched: a sheet added to the sources but not
        // to the catalogue or the figures table stops every test of this fixture here.
        ASSERT_EQ(catalogue.size(), Figures::topics().size());
        ASSERT_EQ(sources.size(), catalogue.size());
        computables = SheetComputables::match(
            sources, readFile(Content + QStringLiteral("/sources/rearrangements.txt")));
    }

    // The line break between paragraphs matters to the searches: without it the end of one
    // paragraph and the start of the next could run together into words that stand nowhere in the
    // sheet.
    QString text(int i) const
    {
        return SheetDocument::paragraphTexts(sources[i]).join(QLatin1Char('\n'));
    }

    QList<SheetSource> sources;
    QList<CatalogueEntry> catalogue;
    // One entry a sheet, and in it one optional a formula: an empty optional is a formula that has
    // no forms to compute with.
    QList<SheetComputable> computables;
};

// Each committed file is taken apart and built again. The pictures come from the file itself,
// while text, structure and forms come from the sources, so the final comparison covers everything
// the writer puts around the pictures. No picture is typeset anew here.
TEST_F(CommittedSheets, EachSheetIsWhatTheWriterMakesOfItsSource)
{
    int totalForms = 0;
    for (int i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(catalogue[i].name.toStdString());
        EXPECT_EQ(sources[i].title, catalogue[i].name);
        const QByteArray committed =
            readFile(Content + QStringLiteral("/sheets/") + catalogue[i].file);
        // An unreadable file arrives here as an empty array. The assertion ends the whole test, so
        // the sheets after this one are not looked at until it is mended.
        ASSERT_FALSE(committed.isEmpty());
        const QList<FormulaPictures> pictures = SheetPictures::read(committed);
        // Pictures and formulas are paired by position when the sheet is written again, so the
        // counts have to agree first.
        ASSERT_EQ(pictures.size(), sources[i].formulas().size());
        for (const FormulaPictures &p : pictures) {
            // The dense PNG, decoded and written again, gives the same bytes: the writer's
            // encoder is deterministic and the sheet holds what it makes.
            const QImage dense = QImage::fromData(p.densePng, "PNG");
            // Four times in both directions: a screen picture of 120 x 30 needs a dense one of 480
            // x 120. A PNG that does not decode gives a null image of size 0 x 0 and so fails here
            // too, before it is encoded.
            ASSERT_EQ(dense.size(), p.screen.size() * 4);
            // The image's own colour table is handed to the conversion so that the palette keeps
            // its order; a palette made afresh could number the colours otherwise and change the
            // bytes. Comparing inside EXPECT_TRUE keeps GoogleTest from printing two whole
            // pictures on a failure.
            EXPECT_TRUE(
                DensePng::encode(dense.convertToFormat(QImage::Format_Indexed8, dense.colorTable()),
                                 15120) == p.densePng);
        }
        // The rearrangements' pictures as the program reads them from the sheet: written again
        // with the forms of rearrangements.txt, they must give the sheet.
        SheetComputable computable = computables[i];
        // The forms were copied just above, since the pictures are filled into them below; the
        // fixture's list stays as match() returned it.
        const std::vector<Formula> read = ReadFormulas(i, committed);
        // The vector's size is unsigned and the list's signed, hence the cast. Equal sizes let one
        // index f serve both in the loop.
        ASSERT_EQ(qsizetype(read.size()), computable.size());
        int forms = 0;
        for (qsizetype f = 0; f < computable.size(); ++f) {
            // This works both ways: a form the source has and the sheet lacks fails, and so does
            // one left in the sheet after it was taken out of the source.
            ASSERT_EQ(read[f].hasComputable(), computable[f].has_value()) << f;
            if (!computable[f])
                continue;
            // The result is an optional of its own and is dereferenced below, so an empty one has
            // to end the test even though hasComputable() agreed.
            const std::optional<ComputableFormula> shown = read[f].computable();
            ASSERT_TRUE(shown) << read[f].linearText.toStdString();
            ASSERT_EQ(shown->rearrangements.size(), computable[f]->rearrangements.size());
            for (qsizetype r = 0; r < shown->rearrangements.size(); ++r) {
                // A numeric rearrangement has no picture and every other one must have one. Both
                // sides are booleans, so a picture too many fails as well as a missing one.
                EXPECT_EQ(shown->rearrangements[r].picture.isEmpty(),
                          computable[f]->rearrangements[r].numeric);
                // Only the picture is taken over from the sheet. Everything else in the
                // rearrangement stays as rearrangements.txt gave it, so an edit there still
                // changes the bytes written below.
                computable[f]->rearrangements[r].picture = shown->rearrangements[r].picture;
            }
            // This counts formulas that carry forms, not the rearrangements within them, because
            // the total is compared with the entries of rearrangements.txt.
            ++forms;
        }
        // Byte for byte: a changed source without a rerun of the writer shows here.
        EXPECT_TRUE(SheetDocument::write(sources[i], pictures, computable) == committed);
        totalForms += forms;
    }
    // Every form of rearrangements.txt that a sheet has travels in it.
    QStringList unmatched;
    // The matching is run a second time only for its third argument, the entries that found no
    // formula; the returned list is the one the fixture already holds.
    SheetComputables::match(
        sources, readFile(Content + QStringLiteral("/sources/rearrangements.txt")), &unmatched);
    // If the file has 40 entries and 3 of them match nothing, the sheets together must carry 37.
    // An entry lost on the way makes the sum too small, and one taken by two formulas makes it too
    // large.
    EXPECT_EQ(totalForms + unmatched.size(),
              Computable::parse(QString::fromUtf8(readFile(
                                    Content + QStringLiteral("/sources/rearrangements.txt"))))
                  .size());
}

// The table is compared as bytes, line ends included. A missing formulas.md reads as empty and
// fails against any table that has text.
TEST_F(CommittedSheets, FormulaTableIsCurrent)
{
    // content/formulas.md is written with the sheets; an edit of the sources or of the linear
    // text's rules without a rerun of the writer shows here.
    EXPECT_TRUE(readFile(Content + QStringLiteral("/formulas.md")) ==
                FormulaTable::markdown(sources, computables));
}

// Only counts and titles are compared, and with non-fatal checks, so one run lists every number
// that has drifted from the table instead of stopping at the first.
TEST_F(CommittedSheets, FiguresFollowTheFiguresTable)
{
    for (int i = 0; i < catalogue.size(); ++i) {
        const ContentCheck::ReferenceSheet &row = Figures::topics()[i];
        SCOPED_TRACE(row.name.toStdString());
        const SheetSource &s = sources[i];
        EXPECT_EQ(s.title, row.name);
        int subHeadings = 0, twoPictureSections = 0;
        for (const Section &sec : s.sections) {
            subHeadings += int(sec.subSections.size());
            // The comparison adds 0 or 1. Only sections with exactly two formulas count; one that
            // grows to three drops out of the figure.
            twoPictureSections += sec.formulas.size() == 2;
        }
        EXPECT_EQ(SheetDocument::paragraphTexts(s).size(), row.paragraphs);
        EXPECT_EQ(s.sections.size(), row.headings);
        EXPECT_EQ(subHeadings, row.subHeadings);
        EXPECT_EQ(s.formulas().size(), row.pictures);
        EXPECT_EQ(twoPictureSections, row.twoPictureSections);
        // Equality of two booleans: the prefix sheet must be a table, and no other sheet may be
        // one.
        EXPECT_EQ(s.isTable(), row.name == Figures::PrefixSheet);
        if (s.isTable()) {
            // The exponents 18, 15, 12, 9, 6, 3, 2 and 1 make eight rows, and the same eight below
            // zero bring the count to sixteen; there is no row for 10^0.
            EXPECT_EQ(s.table.rows.size(), 16); // one line a prefix, 10^18 to 10^-18
        }
    }
}

// The search lands on the first sheet whose text holds the words: a shared heading must not
// occur earlier in another sheet's text.
TEST_F(CommittedSheets, SharedHeadingsStandWhereTheSearchFindsThem)
{
    for (const ContentCheck::SharedHeading &shared : Figures::sharedHeadings()) {
        SCOPED_TRACE(shared.heading.toStdString());
        QList<int> heads;
        // The value stays -1 if no text holds the heading, which then fails against the first
        // sheet listed, since no index is negative.
        int firstText = -1;
        for (int i = 0; i < sources.size(); ++i) {
            for (const Section &s : sources[i].sections) {
                // A heading that stands twice in one sheet is entered once. The sheets are visited
                // in ascending order, so the figures table has to list them in ascending order
                // too.
                if (s.heading == shared.heading && !heads.contains(i))
                    heads.append(i);
            }
            // The heading counts anywhere in the text here, in either case, while the list above
            // wants a section's heading letter for letter. The sign is tested first, so no text is
            // put together after the first hit.
            if (firstText < 0 && text(i).contains(shared.heading, Qt::CaseInsensitive))
                firstText = i;
        }
        EXPECT_EQ(heads, shared.sheets);
        // If a heading stands on sheets 3 and 7 but a sentence on sheet 1 holds the same words,
        // firstText is 1 and not 3, and the check fails. Each entry needs at least one sheet,
        // because first() may not be called on an empty list.
        EXPECT_EQ(firstText, shared.sheets.first());
    }
    // Sheets are counted, not occurrences: a text with the word five times adds one.
    int withEnergy = 0;
    for (int i = 0; i < sources.size(); ++i)
        withEnergy += text(i).contains(Figures::EnergyWord, Qt::CaseInsensitive);
    EXPECT_EQ(withEnergy, Figures::SheetsWhoseTextHoldsEnergyWord);
}

// What the extended matura needs, each found by a search for its heading: the search lands
// on the first sheet whose text holds it, and that sheet, or an earlier one whose heading holds
// the same words ("Jednostka astronomiczna i rok świetlny"), gives the formula.
TEST_F(CommittedSheets, TheExtendedMaturasFormulasAreFoundByTheirHeadings)
{
    // Each row names a heading and the sheet whose section must give the formula. Heading and
    // title are compared letter for letter, so renaming either in sheets.txt means changing the
    // row here as well.
    const struct
    {
        const char *heading;
        const char *sheet;
    } needed[] = {
        {"Położenie w ruchu jednostajnym", "Ruch prostoliniowy"},
        {"Położenie w ruchu jednostajnie zmiennym", "Ruch prostoliniowy"},
        {"Prędkość średnia", "Ruch prostoliniowy"},
        {"Spadek swobodny", "Ruch prostoliniowy"},
        {"Rzut poziomy", "Ruch prostoliniowy"},
        {"Rzut ukośny", "Ruch prostoliniowy"},
        {"Ciężar ciała", "Ruch prostoliniowy"},
        {"III zasada dynamiki", "Ruch prostoliniowy"},
        {"Zasada zachowania pędu", "Ruch prostoliniowy"},
        {"Zasada zachowania energii mechanicznej", "Ruch prostoliniowy"},
        {"Praca a energia kinetyczna", "Ruch prostoliniowy"},
        {"Moc a prędkość", "Ruch prostoliniowy"},
        {"Sprawność urządzenia", "Ruch prostoliniowy"},
        {"Siła bezwładności", "Ruch prostoliniowy"},
        {"Tarcie statyczne", "Ruch prostoliniowy"},
        {"Wartość momentu siły", "Ruch obrotowy"},
        {"Moment bezwładności obręczy i walca", "Ruch obrotowy"},
        {"Moment bezwładności kuli i pręta", "Ruch obrotowy"},
        {"Przyspieszenie styczne", "Ruch obrotowy"},
        {"Toczenie bez poślizgu", "Ruch obrotowy"},
        {"Warunki równowagi bryły sztywnej", "Ruch obrotowy"},
        {"III prawo Keplera", "Grawitacja"},
        {"Okres obiegu po orbicie kołowej", "Grawitacja"},
        {"Orbita geostacjonarna", "Grawitacja"},
        {"Energia całkowita na orbicie kołowej", "Grawitacja"},
        {"Jednostka astronomiczna i rok świetlny", "Grawitacja"},
        {"Parsek", "Grawitacja"},
        {"Przemiana adiabatyczna", "Termodynamika"},
        {"Ciepło molowe gazu jednoatomowego", "Termodynamika"},
        {"Zmiana energii wewnętrznej gazu", "Termodynamika"},
        {"Temperatura bezwzględna", "Termodynamika"},
        {"Bilans cieplny", "Termodynamika"},
        {"Praca gazu na wykresie p(V)", "Termodynamika"},
        {"Promieniowanie ciała doskonale czarnego", "Termodynamika"},
        {"Częstość kołowa drgań na sprężynie", "Ruch drgający"},
        {"Natężenie fali", "Fale"},
        {"Długość fali w ośrodku", "Fale"},
        {"Pole naładowanej płaszczyzny", "Elektrostatyka"},
        {"Ruch ładunku w polu jednorodnym", "Elektrostatyka"},
        {"Zależność oporu od temperatury", "Prąd stały"},
        {"Okres obiegu cząstki w polu (cyklotron)", "Pole magnetyczne"},
        {"Zwojnica z rdzeniem", "Pole magnetyczne"},
        {"Praca prądu w obwodzie RLC", "Prąd przemienny"},
        {"Przesunięcie fazowe w obwodzie RLC", "Prąd przemienny"},
        {"Natężenie skuteczne w obwodzie RLC", "Prąd przemienny"},
        {"Okres obwodu drgającego LC", "Prąd przemienny"},
        {"Prawo odbicia", "Optyka"},
        {"Prawo załamania światła", "Optyka"},
        {"Względny współczynnik załamania", "Optyka"},
        {"Układ soczewek cienkich", "Optyka"},
        {"Energia relatywistyczna", "Fizyka współczesna"},
        {"Związek energii z pędem", "Fizyka współczesna"},
        {"Skrócenie długości", "Fizyka współczesna"},
        {"Model Bohra atomu wodoru", "Fizyka współczesna"},
        {"Wzór Rydberga", "Fizyka współczesna"},
        {"Granica widma rentgenowskiego", "Fizyka współczesna"},
        {"Napięcie hamowania i częstotliwość progowa", "Fizyka współczesna"},
        {"Aktywność promieniotwórcza", "Fizyka współczesna"},
        {"Energia wiązania na nukleon", "Fizyka współczesna"},
        {"Stała Rydberga", "Stałe fizyczne"},
        {"Promień Bohra", "Stałe fizyczne"},
        {"Zredukowana stała Plancka", "Stałe fizyczne"},
        {"Energia odpowiadająca 1 u", "Stałe fizyczne"},
        {"Energia spoczynkowa elektronu", "Stałe fizyczne"},
        {"Jednostka astronomiczna", "Stałe fizyczne"},
        {"Masa Słońca", "Stałe fizyczne"},
        {"Masa Księżyca", "Stałe fizyczne"},
        {"Średni promień Księżyca", "Stałe fizyczne"},
        {"Średnia odległość Księżyca od Ziemi", "Stałe fizyczne"},
        {"Ciśnienie normalne", "Stałe fizyczne"},
        {"Temperatura normalna", "Stałe fizyczne"},
        {"Stała elektrostatyczna", "Stałe fizyczne"},
        // The third set, after the teacher's review of what was still missing.
        {"Zasada superpozycji", "Elektrostatyka"},
        {"Przyspieszanie ładunku napięciem", "Elektrostatyka"},
        {"Naładowana kula przewodząca", "Elektrostatyka"},
        {"Prawo Coulomba w ośrodku", "Elektrostatyka"},
        {"Piszczałki", "Fale"},
        {"Natężenie fali ze źródła punktowego", "Fale"},
        {"Równanie fali", "Fale"},
        {"Doświadczenie Younga", "Fale"},
        {"Stała siatki i najwyższy rząd", "Fale"},
        {"Deficyt masy", "Fizyka współczesna"},
        {"Energia reakcji jądrowej", "Fizyka współczesna"},
        {"Zasady zachowania w reakcjach jądrowych", "Fizyka współczesna"},
        {"Rozpad alfa i przemiana gamma", "Fizyka współczesna"},
        {"Rozpady beta minus i beta plus", "Fizyka współczesna"},
        {"Prawo rozpadu dla aktywności i masy", "Fizyka współczesna"},
        {"Fala de Broglie'a cząstki przyspieszonej", "Fizyka współczesna"},
        {"Dawka pochłonięta i równoważna", "Fizyka współczesna"},
        {"Graniczna długość fali fotoefektu", "Fizyka współczesna"},
        {"Ucieczka z pola grawitacyjnego", "Grawitacja"},
        {"Potencjał grawitacyjny", "Grawitacja"},
        {"Prawo Hubble'a", "Grawitacja"},
        {"Paralaksa", "Grawitacja"},
        {"Selektor prędkości cząstek", "Pole magnetyczne"},
        {"Energia pola magnetycznego zwojnicy", "Pole magnetyczne"},
        {"Amplituda SEM prądnicy", "Prąd przemienny"},
        {"Opornik w obwodzie prądu przemiennego", "Prąd przemienny"},
        {"Rezonans w obwodzie RLC", "Prąd przemienny"},
        {"Okres i częstotliwość drgań", "Ruch drgający"},
        {"Energia kinetyczna i potencjalna drgań", "Ruch drgający"},
        {"Środek masy", "Ruch obrotowy"},
        {"Moment pędu punktu materialnego", "Ruch obrotowy"},
        {"Prędkość względna (składanie prędkości)", "Ruch prostoliniowy"},
        {"Rzut pionowy w górę", "Ruch prostoliniowy"},
        {"Równania rzutu poziomego", "Ruch prostoliniowy"},
        {"Równania rzutu ukośnego", "Ruch prostoliniowy"},
        {"Czas lotu w rzucie ukośnym", "Ruch prostoliniowy"},
        {"Równia pochyła", "Ruch prostoliniowy"},
        {"Zderzenie sprężyste", "Ruch prostoliniowy"},
        {"Zderzenie doskonale niesprężyste", "Ruch prostoliniowy"},
        {"Praca siły zmiennej", "Ruch prostoliniowy"},
        {"Masa protonu i neutronu w u", "Stałe fizyczne"},
        {"Masa elektronu i cząstki alfa w u", "Stałe fizyczne"},
        {"Masa atomu wodoru", "Stałe fizyczne"},
        {"Energia spoczynkowa protonu i neutronu", "Stałe fizyczne"},
        {"Prędkość dźwięku w powietrzu (20\u00a0°C)", "Stałe fizyczne"},
        {"Kilowatogodzina i atmosfera fizyczna", "Stałe fizyczne"},
        {"Przemiany gazu doskonałego", "Termodynamika"},
        {"Teoria kinetyczna gazu", "Termodynamika"},
        // The fourth set, after the third review: what it found missing.
        {"Odchylenie cząstki w kondensatorze płaskim", "Elektrostatyka"},
        {"Liczba falowa", "Fale"},
        {"Różnica poziomów natężenia dźwięku", "Fale"},
        {"Czynnik Lorentza", "Fizyka współczesna"},
        {"Liczba fotonów", "Fizyka współczesna"},
        {"Gęstość", "Hydrostatyka"},
        {"Pływanie ciał", "Hydrostatyka"},
        {"Łączenie ogniw", "Prąd stały"},
        {"Prąd zwarcia i moc maksymalna", "Prąd stały"},
        {"Moment bezwładności sfery i pręta", "Ruch obrotowy"},
        {"Bilans energii z siłami niezachowawczymi", "Ruch prostoliniowy"},
        {"Prędkości po zderzeniu sprężystym", "Ruch prostoliniowy"},
        {"Łączenie sprężyn", "Sprężystość"},
        {"Ciepło w przemianach gazu doskonałego", "Termodynamika"},
        {"Ciepło molowe gazu dwuatomowego", "Termodynamika"},
        {"Chłodziarka i pompa ciepła", "Termodynamika"},
        {"Promień Słońca", "Stałe fizyczne"},
        {"Iloczyn hc", "Stałe fizyczne"},
    };
    // A section counts only if it has a formula of its own, so a heading kept while its formula
    // was removed does not pass. With exactly set, the heading must be equal; otherwise it is
    // enough that it holds the words, in either case.
    const auto headsSection = [&](int sheet, const QString &heading, bool exactly) {
        for (const Section &s : sources[sheet].sections) {
            const bool holds =
                exactly ? s.heading == heading : s.heading.contains(heading, Qt::CaseInsensitive);
            if (holds && !s.formulas.isEmpty())
                return true;
        }
        return false;
    };
    for (const auto &n : needed) {
        const QString heading = QString::fromUtf8(n.heading);
        SCOPED_TRACE(n.heading);
        // Two sheets are looked for in one pass: the one the row names, by its title, and the
        // first one whose text holds the heading, where a search would land. They are often the
        // same.
        int sheet = -1, found = -1;
        for (int i = 0; i < sources.size(); ++i) {
            if (sources[i].title == QString::fromUtf8(n.sheet))
                sheet = i;
            if (found < 0 && text(i).contains(heading, Qt::CaseInsensitive))
                found = i;
        }
        // A sheet name mistyped in the table leaves -1, which must not be used as an index. The
        // assertion ends the test, so the rows after it are not tried.
        ASSERT_GE(sheet, 0);
        EXPECT_TRUE(headsSection(sheet, heading, true));
        ASSERT_GE(found, 0);
        // Landing on a later sheet would mean that the named sheet's own text does not hold the
        // heading.
        EXPECT_LE(found, sheet);
        // Searching "Jednostka astronomiczna" may land on "Grawitacja", where the heading goes on
        // with "i rok świetlny". An exact comparison would refuse that section, so here the words
        // only have to be contained in it.
        EXPECT_TRUE(headsSection(found, heading, false)) << "found first in " << found;
    }
}

// The writer's rhythm check, on what was committed: every heading the same gap above its
// formula on every sheet.
TEST_F(CommittedSheets, EveryHeadingStandsTheSameGapAboveItsFormula)
{
    // The gaps of all sheets go into one list before anything is judged. Measured sheet by sheet,
    // each could be even in itself and still differ from its neighbours.
    QList<HeadingGap> gaps;
    for (int i = 0; i < catalogue.size(); ++i) {
        QList<QImage> screens;
        for (const FormulaPictures &p : SheetPictures::read(
                 readFile(Content + QStringLiteral("/sheets/") + catalogue[i].file)))
            screens.append(p.screen);
        // The screen pictures are passed in the order they were read, which is that of the sheet's
        // formulas, so that each is measured with its own heading.
        gaps += SheetRhythm::measure(sources[i], screens);
    }
    // Without this an empty list would run through the loop below with nothing compared and the
    // test would pass.
    ASSERT_FALSE(gaps.isEmpty());
    EXPECT_NO_THROW(SheetRhythm::check(gaps));
    // The check above reports by throwing. This loop goes through every gap and names the sheet
    // and heading of each one that is off.
    for (const HeadingGap &g : gaps)
        EXPECT_EQ(g.pixels, SheetRhythm::usual(gaps))
            << g.sheet.toStdString() << ": " << g.heading.toStdString();
}

// A heading that wraps in the sheet view reads as two. The view keeps about 250 pixels beside
// its scroll bar, and text hinted at 8 points comes out up to about 8 % wider than the face's
// ideal widths measured here.
TEST_F(CommittedSheets, HeadingsStayOnOneLineInTheView)
{
    // At 96 dots an inch a pixel is 15 twips, so the room is 235 * 15 = 3525 twips. Taking 235
    // pixels and not the full 250 leaves some space for hinted text that runs wider.
    const int room = 235 * 15; // twips
    // Also in twips, about 13 pixels. It is added to the width of a subheading, which therefore
    // has to stay below 3325 while titles and section headings have the whole 3525.
    const int bulletIndent = 200;
    for (const SheetSource &s : sources) {
        EXPECT_LT(PrefixTable::textWidth(s.title, 8), room) << s.title.toStdString();
        for (const Section &sec : s.sections) {
            EXPECT_LT(PrefixTable::textWidth(sec.heading, 8), room) << sec.heading.toStdString();
            for (const SubSection &sub : sec.subSections)
                EXPECT_LT(bulletIndent + PrefixTable::textWidth(sub.heading, 8), room)
                    << sub.heading.toStdString();
        }
    }
}

// Typesetting slips a reviewer easily misses: a decimal point instead of the Polish comma,
// a bare unit in italics, "x" or "*" for a product ("*" stands only as an excited state, X^{*}).
TEST_F(CommittedSheets, FormulasKeepTheTypesettingRules)
{
    // A point counts only between two digits: "9.81" is caught, while "9{,}81" and a full stop
    // after a number are not.
    static const QRegularExpression decimalPoint(QStringLiteral("\\d\\.\\d"));
    static const QRegularExpression bareUnit(QStringLiteral("\\\\ (m|s|kg|J|N|C|K|V|W|eV|km)\\b"));
    for (const SheetSource &s : sources) {
        for (const QString &f : s.formulas()) {
            SCOPED_TRACE(f.toStdString());
            EXPECT_FALSE(decimalPoint.match(f).hasMatch());
            EXPECT_FALSE(bareUnit.match(f).hasMatch());
            // The removal works on a copy, so the formula stays whole for the next check. "X^{*}"
            // becomes "X" and passes, while the star of "a*b" is left and fails.
            EXPECT_FALSE(QString(f).remove(QStringLiteral("^{*}")).contains(QLatin1Char('*')));
            // Each brace character counts, those written with a backslash included, so a visible
            // opening brace needs its closing one in the same formula.
            EXPECT_EQ(f.count(QLatin1Char('{')), f.count(QLatin1Char('}')));
        }
    }
}

} // namespace
