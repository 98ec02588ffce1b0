// The search core over small documents made here (ViewAgreementTest.cpp holds the committed
// sheets, whose texts and positions must be those of the sheet view).

#include "book/SearchIndex.h"

#include "platform/richedit/RtfError.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A sheet as the sheet writer makes one: a bold centred title, then bold headings, each over a
// picture paragraph; `body` is a plain paragraph after the first heading.
QByteArray sheet(const char *title, std::initializer_list<const char *> headings,
                 const char *body = "")
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                     "\\pard\\qc\\b ";
    rtf += title;
    rtf += "\\par\\pard\\b0 ";
    bool first = true;
    for (const char *heading : headings) {
        rtf += "\\b ";
        rtf += heading;
        rtf += "\\b0\\par {\\pict\\wmetafile8\\picw100\\pich100\\picwgoal60\\pichgoal60 "
               "0100090000031e00000000000500000000000300000000000000}\\par ";
        if (first && *body) {
            rtf += body;
            rtf += "\\par ";
        }
        first = false;
    }
    rtf += "}";
    return rtf;
}

class Index : public testing::Test
{
protected:
    Index()
        : index(int(documents.size()), [this](int i) {
            ++reads;
            return documents.at(std::size_t(i));
        })
    {
    }

    // Store order: the first holds "Siła" twice, the second once and "sila" spelled plainly.
    std::vector<QByteArray> documents {
        sheet("Grawitacja", {"Si\\'b3a", "Energia", "Si\\'b3a ci\\'ea\\'bfko\\'9cci"}),
        sheet("Hydrostatyka", {"Si\\'b3a wyporu", "Ci\\'9cnienie"}, "aaa sila oporu"),
    };
    int reads = 0;
    SearchIndex index;
};

struct FindCase
{
    const char *query;
    // (sheet, position, exact) of every occurrence, in order
    std::vector<std::tuple<int, int, bool>> expected;
};

TEST_F(Index, FindsEveryOccurrenceExactFirstThenWithoutDiacritics)
{
    const QString grav = index.Sheet(0).text;
    const QString hydro = index.Sheet(1).text;
    const int g1 = int(grav.indexOf(QStringLiteral("Siła")));
    const int g2 = int(grav.indexOf(QStringLiteral("Siła ciężkości")));
    const int h1 = int(hydro.indexOf(QStringLiteral("Siła")));
    const int hPlain = int(hydro.indexOf(QStringLiteral("sila")));
    const int hA = int(hydro.indexOf(QStringLiteral("aaa")));
    ASSERT_TRUE(g1 >= 0 && g2 > g1 && h1 >= 0 && hPlain > 0 && hA > 0);
    const FindCase cases[] = {
        {"siła", {{0, g1, true}, {0, g2, true}, {1, h1, true}, {1, hPlain, false}}},
        {"SIŁA", {{0, g1, true}, {0, g2, true}, {1, h1, true}, {1, hPlain, false}}},
        {"sila", {{1, hPlain, true}, {0, g1, false}, {0, g2, false}, {1, h1, false}}},
        {"ciężkości", {{0, g2 + 5, true}}},
        {"ciezkosci", {{0, g2 + 5, false}}},
        {"CIĘŻKOŚCI", {{0, g2 + 5, true}}},
        {"aa", {{1, hA, true}, {1, hA + 1, true}}}, // overlapping occurrences both count
        {"", {}},
        {"grawitacja\nsiła", {{0, 0, true}}}, // across the end of the title's paragraph
        {"nic takiego", {}},
    };
    for (const FindCase &c : cases) {
        const QString query = QString::fromUtf8(c.query);
        std::vector<std::tuple<int, int, bool>> found;
        for (const Occurrence &o : index.Find(query)) {
            found.emplace_back(o.sheet, o.position, o.exact);
            EXPECT_EQ(o.length, query.size());
        }
        EXPECT_EQ(found, c.expected) << c.query;
    }
}

// A query typed or pasted with combining marks finds the letters the sheets hold composed, and
// a sheet holding them decomposed is found too, each at its own place and length in the view.
TEST(ComposedSearch, DecomposedAndComposedFindEachOther)
{
    const std::vector<QByteArray> documents {
        sheet("Hydrostatyka", {"Cis\\u769?nienie"}, "ci\\'9cnienie wody"),
    };
    SearchIndex index(1, [&](int i) { return documents.at(std::size_t(i)); });
    const QString shown = index.Sheet(0).text;
    const QString decomposedHeading = QStringLiteral("Cis\u0301nienie");
    const int heading = int(shown.indexOf(decomposedHeading));
    const int body = int(shown.indexOf(QStringLiteral("ciśnienie")));
    ASSERT_TRUE(heading > 0 && body > heading) << shown.toStdString();
    struct Case
    {
        QString query;
        // (position, length, exact) in the view
        std::vector<std::tuple<int, int, bool>> expected;
    };
    const std::vector<std::tuple<int, int, bool>> both {{heading, 10, true}, {body, 9, true}};
    const Case cases[] = {
        {QStringLiteral("ciśnienie"), both},
        {QStringLiteral("cis\u0301nienie"), both},
        {QStringLiteral("CIS\u0301NIENIE"), both},
        {QStringLiteral("cisnienie"), {{heading, 10, false}, {body, 9, false}}},
        // folded, the "s" of the title too
        {QStringLiteral("ś"), {{heading + 2, 2, true}, {body + 2, 1, true}, {5, 1, false}}},
        {QStringLiteral("nienie w"), {{body + 3, 8, true}}},
    };
    for (const Case &c : cases) {
        std::vector<std::tuple<int, int, bool>> found;
        for (const Occurrence &o : index.Find(c.query))
            found.emplace_back(o.position, o.length, o.exact);
        EXPECT_EQ(found, c.expected) << c.query.toStdString();
    }
}

TEST_F(Index, KeepsEachPictureAsOneCharacterAndKnowsTheHeadings)
{
    const SheetText &text = index.Sheet(0);
    EXPECT_TRUE(text.text.startsWith(QStringLiteral("Grawitacja\nSiła\n\uFFFC\nEnergia\n")))
        << text.text.toStdString();
    ASSERT_EQ(text.headings.size(), 4);
    EXPECT_EQ(text.headings[0].text, "Grawitacja");
    EXPECT_EQ(text.headings[3].text, "Siła ciężkości");
    const int energia = int(text.text.indexOf(QStringLiteral("Energia")));
    EXPECT_EQ(text.HeadingAt(energia), 2);
    EXPECT_EQ(text.HeadingAt(energia - 1), 1) << "the picture stands under the heading above";
    EXPECT_EQ(text.HeadingAt(0), 0);
    const SheetText &hydro = index.Sheet(1);
    EXPECT_EQ(hydro.HeadingAt(int(hydro.text.indexOf(QStringLiteral("sila")))), 1)
        << "plain text is no heading";
}

TEST(SheetTextShown, RaisesTheDigitsAndSignsOfARaisedRunOnly)
{
    // A table row of prefixes, as the sheet writes it: the exponent raised, the cells tabbed.
    const SheetText text = ReadSheetText(
        "{\\rtf1\\ansi\\ansicpg1250 10\\super \\'966\\nosupersub\\tab\\tab mikro 10-6 "
        "x\\super 2+n\\nosupersub\\par}");
    ASSERT_EQ(text.superscripts.size(), 2);
    const int row = int(text.text.indexOf(QStringLiteral("10")));
    EXPECT_EQ(text.Shown(row, int(text.text.size())), QStringLiteral("10⁻⁶\t\tmikro 10-6 x²⁺ⁿ"));
    // A part of a raised run, and the same length as the text, so positions stay.
    EXPECT_EQ(text.Shown(row + 3, row + 4), QStringLiteral("⁶"));
    EXPECT_EQ(text.Shown(row, row + 2), QStringLiteral("10"));
    EXPECT_EQ(text.Shown(-5, 1000).size(), text.text.size());
}

TEST_F(Index, ReadsEachSheetOnceAndOnlyWhenNeeded)
{
    EXPECT_FALSE(index.IsRead(0));
    index.Sheet(1);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(index.IsRead(0));
    index.Find(QStringLiteral("a"));
    index.Find(QStringLiteral("b"));
    EXPECT_EQ(reads, 2);
    EXPECT_LT(index.MemoryUsed(), 64 * 1024);
}

TEST(IndexErrors, AFailedReadIsAskedAgainAndNothingIsKept)
{
    int calls = 0;
    SearchIndex index(1, [&calls](int) -> QByteArray {
        if (++calls == 1)
            throw RtfError(QStringLiteral("Uszkodzony dokument"));
        return "{\\rtf1 tekst}";
    });
    EXPECT_THAT([&] { index.Sheet(0); }, testing::Throws<RtfError>());
    EXPECT_FALSE(index.IsRead(0));
    EXPECT_EQ(index.Find(QStringLiteral("tekst")).size(), 1u);
    EXPECT_EQ(calls, 2);
}

// Read on several threads at once, the sheets give what one at a time gives, each read once;
// a sheet that fails there throws its own error once, where the search reaches it, and is
// asked again the next time, while the others stay read.
TEST(IndexErrors, SheetsReadAtOnceFindWhatOneAtATimeFindsAndKeepEachError)
{
    std::vector<QByteArray> documents;
    for (int i = 0; i < 16; ++i)
        documents.push_back(i % 3 ? sheet("Temat", {"Si\\'b3a", "Praca"}, "sila")
                                  : sheet("Inny", {"Moc"}, "si\\'b3a i sila"));
    std::atomic<int> reads = 0;
    std::atomic<bool> fail = true;
    const auto load = [&](int i) -> QByteArray {
        ++reads;
        if (i == 5 && fail)
            throw RtfError(QStringLiteral("Uszkodzony dokument"));
        return documents.at(std::size_t(i));
    };
    std::atomic<int> formulaReads = 0;
    const auto formulas = [&](int i) -> std::vector<Formula> {
        ++formulaReads;
        if (i == 7 && fail)
            throw RtfError(QStringLiteral("Uszkodzony dokument"));
        Formula force;
        force.position = i;
        force.linearText = QStringLiteral("F = m·a");
        force.quantities = {{"F", "siła", "N", ""}, {"m", "masa", "kg", ""}};
        return std::vector<Formula>(std::size_t(i % 3), force);
    };
    SearchIndex oneAtATime(int(documents.size()), load, formulas);
    SearchIndex atOnce(int(documents.size()), load, formulas, SearchIndex::Loading::Concurrent);

    EXPECT_THAT([&] { atOnce.Find(QStringLiteral("siła")); }, testing::Throws<RtfError>());
    EXPECT_THAT([&] { atOnce.FindFormulas(QStringLiteral("siła")); }, testing::Throws<RtfError>());
    EXPECT_EQ(reads, 16);
    EXPECT_EQ(formulaReads, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(atOnce.IsRead(i), i != 5) << i;
    fail = false;
    const auto positions = [](const std::vector<Occurrence> &occurrences) {
        std::vector<std::tuple<int, int, int, bool>> out;
        for (const Occurrence &o : occurrences)
            out.emplace_back(o.sheet, o.position, o.length, o.exact);
        return out;
    };
    const std::vector<Occurrence> found = atOnce.Find(QStringLiteral("siła"));
    EXPECT_EQ(reads, 17) << "only the failed sheet is asked again";
    EXPECT_EQ(positions(found), positions(oneAtATime.Find(QStringLiteral("siła"))));
    EXPECT_EQ(found.size(), 32u) << "each sheet once exactly, once without the diacritics";
    const auto matches = [](const std::vector<FormulaMatch> &formulaMatches) {
        std::vector<std::tuple<int, int, int, int, bool>> out;
        for (const FormulaMatch &m : formulaMatches)
            out.emplace_back(m.sheet, m.position, m.formula, m.quantity, m.exact);
        return out;
    };
    const std::vector<FormulaMatch> byName = atOnce.FindFormulas(QStringLiteral("siła"));
    EXPECT_EQ(formulaReads, 17);
    EXPECT_EQ(matches(byName), matches(oneAtATime.FindFormulas(QStringLiteral("siła"))));
    EXPECT_EQ(byName.size(), 15u) << "each formula once";
}

TEST(IndexErrors, PlainTextAndNonRtfBytesReadAsTheViewReadsThem)
{
    SearchIndex index(2, [](int i) -> QByteArray {
        return i == 0 ? QByteArray("Prawo Ohma\nI = U/R") : QByteArray("\xb3\xb9ka", 4);
    });
    EXPECT_EQ(index.Sheet(0).text, "Prawo Ohma\nI = U/R");
    EXPECT_EQ(index.Sheet(1).text, QStringLiteral("łąka")) << "not UTF-8: the sheets' code page";
}

} // namespace

// A linear text with Polish letters is found exactly as written, and without its diacritics
// as a folded match, as a quantity's name is.
TEST(FormulaSearch, FindsALinearTextWithoutItsDiacritics)
{
    Formula medium;
    medium.heading = QStringLiteral("Długość fali w ośrodku");
    medium.linearText = QStringLiteral("λ_ośr = λ/n");
    medium.position = 7;
    SearchIndex index(
        1, [](int) { return QByteArray("{\\rtf1 }"); },
        [&](int) { return std::vector<Formula> {medium}; });
    const struct
    {
        const char *query;
        bool exact;
    } cases[] = {{"λ_ośr", true}, {"λ_osr", false}, {"Λ_OSR=λ/n", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<FormulaMatch> found = index.FindFormulas(QString::fromUtf8(c.query));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].quantity, -1);
        EXPECT_EQ(found[0].exact, c.exact);
        EXPECT_EQ(found[0].position, 7);
    }
}
