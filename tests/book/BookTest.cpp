// The book over real stores filled with the store's own API: the topics in store order, the
// about sheet, every formula with its heading, texts, picture and place in the sheet.

#include "SheetGenerator.h"
#include "book/StoreBook.h"
#include "platform/core/Exception.h"
#include "store/Dane.h"
#include "tests/store/StoreTestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray sheet(const QByteArray &title, const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial CE;}}"
           "\\pard\\qc\\b\\f0 " +
        title + "\\par\\pard\\b0 " + body + "}";
}

// The stores are filled before the book is made from them.
struct FilledStores
{
    FilledStores()
    {
        // Two formulas under one heading, one under the next, and a picture of no formula
        // before the first heading.
        const QByteArray first = SheetGenerator::densePictureGroup(
            QSize(40, 12), 1, "F = m\\'b7a", "F = m \\\\cdot a",
            "F\\tab si\\'b3a wypadkowa\\tab N\\tab \\line m\\tab masa cia\\'b3a\\tab kg\\tab "
            "\\line a\\tab przyspieszenie\\tab m/s\\u178?\\tab ");
        const QByteArray second =
            SheetGenerator::densePictureGroup(QSize(30, 12), 2, "p = m\\'b7v", "p = mv");
        const QByteArray third =
            SheetGenerator::densePictureGroup(QSize(50, 12), 3, "E = mc\\u178?", "E = mc^2");
        dynamics = sheet("Dynamika",
                         "\\b Druga zasada\\b0\\par " + first + "\\par " + second +
                             "\\par \\b Energia spoczynkowa\\b0\\par " + third + "\\par ");
        addDocument(topics, QStringLiteral("Dynamika"), dynamics);
        addDocument(topics, QStringLiteral("Optyka"), sheet("Optyka", "Bez wzor\\'f3w.\\par "));
        addDocument(about, QStringLiteral("Info"), sheet("Wzornik", "O programie\\par "));
    }

    TDane topics;
    TDane about;
    QByteArray dynamics;
};

class StoreBook : public testing::Test, protected FilledStores
{
protected:
    Book book {StoreSource(topics, about)};
};

// What the search keeps of each formula, read text-only with the computable form stepped over,
// is what the full read gives: the same pictures at the same places under the same headings,
// with the same linear texts and quantities.
TEST(FormulaWords, AreTheFullReadsFormulasWithoutTheirPictures)
{
    const QByteArray png = "{\\*\\shppict{\\pict\\pngblip\\picw2\\pich2\\picwgoal30\\pichgoal30"
                           "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv F = m\\'b7a}}"
                           "{\\sp{\\sn wzQuantities}{\\sv F\\tab si\\'b3a\\tab N\\tab }}"
                           "{\\sp{\\sn wzComputable}{\\sv quantity\\tab F\\line \\{\\}\\\\ {x}}}}"
                           "89504e470d0a1a0a}}{\\nonshppict{\\pict\\wmetafile8 0100}}";
    const QByteArray metafile = "{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal60\\pichgoal60 "
                                "0100090000031e00000000000500000000000300000000000000}";
    const struct
    {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"HeadingsOverPictures",
         "\\b Druga zasada\\b0\\par " + png + "\\par \\b Praca\\b0\\par " + metafile + " i " +
             metafile + "\\par "},
        {"APictureInAHeadingIsNone", "\\b Moc " + metafile + "\\b0\\par " + png + "\\par "},
        {"BeforeAnyHeading", metafile + "\\par \\b Tytu\\'b3\\b0\\par "},
        {"InATableCell", "\\trowd\\cellx1000\\cellx2000 a\\cell " + png + "\\cell\\row "},
        {"AnUnclosedPicture",
         "\\b Koniec\\b0\\par {\\pict\\pngblip{\\*\\picprop{\\sp{\\sn "
         "wzDescription}{\\sv x = 1}}}0102"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray document = sheet("Temat", c.body);
        const std::vector<Formula> full = ReadFormulas(3, document);
        const std::vector<Formula> words = ReadFormulaWords(3, document);
        ASSERT_FALSE(full.empty());
        ASSERT_EQ(words.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(words[i].topic, 3);
            EXPECT_EQ(words[i].position, full[i].position) << i;
            EXPECT_EQ(words[i].heading, full[i].heading) << i;
            EXPECT_EQ(words[i].linearText, full[i].linearText) << i;
            EXPECT_EQ(words[i].quantities, full[i].quantities) << i;
            EXPECT_TRUE(words[i].computableText.isEmpty());
        }
    }
    const std::vector<Formula> withForm = ReadFormulas(0, sheet("T", png));
    ASSERT_EQ(withForm.size(), 1u);
    EXPECT_EQ(withForm[0].linearText, QStringLiteral("F = m·a"));
    EXPECT_TRUE(withForm[0].computableText.startsWith(QStringLiteral("quantity\tF")))
        << "the full read keeps the form the words step over";
}

TEST_F(StoreBook, HoldsTheTopicsInStoreOrderAndTheAboutSheet)
{
    ASSERT_EQ(book.TopicCount(), 2);
    EXPECT_EQ(book.Title(0), "Dynamika");
    EXPECT_EQ(book.Title(1), "Optyka");
    EXPECT_EQ(book.Document(0), dynamics);
    EXPECT_TRUE(book.Document(1).contains("Optyka"));
    EXPECT_TRUE(book.AboutDocument().contains("O programie"));
    EXPECT_EQ(Book::AboutTitle(), QStringLiteral("O programie"));
    // Out of range: nothing, never a crash.
    EXPECT_TRUE(book.Document(2).isEmpty());
    EXPECT_TRUE(book.Document(-1).isEmpty());
    EXPECT_TRUE(book.Title(5).isEmpty());
    EXPECT_EQ(book.TopicTitled(QStringLiteral("OPTYKA")), 1);
    EXPECT_EQ(book.TopicTitled(QStringLiteral("Akustyka")), -1);
}

// An item's handlers run where it is unpacked: with one set, the book's search unpacks the
// topics one at a time on the thread that searches; without any, it may unpack them at once.
TEST_F(StoreBook, UnpacksTheTopicsAtOnceOnlyWhereNoItemHasHandlers)
{
    EXPECT_TRUE(StoreSource(topics, about).documentsConcurrently);
    std::vector<Qt::HANDLE> unpackedOn;
    topics.ItemByIndex(1)->SetOnAfterSave(
        [&unpackedOn](TDaneItem *) { unpackedOn.push_back(QThread::currentThreadId()); });
    Book::Source source = StoreSource(topics, about);
    EXPECT_FALSE(source.documentsConcurrently);
    Book handled(std::move(source));
    EXPECT_EQ(handled.Search().Find(QStringLiteral("optyka")).size(), 1u);
    EXPECT_EQ(unpackedOn, std::vector<Qt::HANDLE> {QThread::currentThreadId()});
}

TEST_F(StoreBook, ReadsEveryFormulaWithItsHeadingTextsPictureAndPlace)
{
    const std::vector<Formula> formulas = book.Formulas(0);
    ASSERT_EQ(formulas.size(), 3u);
    struct Expected
    {
        const char *heading;
        QString linear;
        const char *tex;
        QSize pixels;
    };
    const Expected expected[] = {
        {"Druga zasada", QStringLiteral("F = m·a"), "F = m \\cdot a", {40, 12}},
        {"Druga zasada", QStringLiteral("p = m·v"), "p = mv", {30, 12}},
        {"Energia spoczynkowa", QStringLiteral("E = mc²"), "E = mc^2", {50, 12}},
    };
    // The places are the sheet view's character positions: the search's text has the picture
    // character there.
    const QString text = book.Search().Sheet(0).text;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const Formula &formula = formulas[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(formula.topic, 0);
        EXPECT_EQ(formula.heading, expected[i].heading);
        EXPECT_EQ(formula.linearText, expected[i].linear);
        EXPECT_EQ(formula.tex, expected[i].tex);
        // The dense picture at four times the size it is shown at, as the sheets have it.
        EXPECT_EQ(formula.Picture().size(), expected[i].pixels * 4);
        ASSERT_GE(formula.position, 0);
        EXPECT_EQ(text.at(formula.position), QChar::ObjectReplacementCharacter);
        if (i > 0)
            EXPECT_GT(formula.position, formulas[i - 1].position);
    }
    EXPECT_TRUE(book.Formulas(1).empty());
    EXPECT_EQ(book.AllFormulas().size(), 3u);
    // What each symbol stands for, as the picture carries it; none where it carries none.
    const Quantities dynamicsQuantities {{"F", "siła wypadkowa", "N", ""},
                                         {"m", "masa ciała", "kg", ""},
                                         {"a", "przyspieszenie", "m/s²", ""}};
    EXPECT_EQ(formulas[0].quantities, dynamicsQuantities);
    EXPECT_TRUE(formulas[1].quantities.isEmpty());
}

// The search by what a formula's legend says, or by its linear text without its spaces, dots
// and superscripts.
TEST_F(StoreBook, FindsFormulasByTheirQuantitiesNamesAndTheirLinearText)
{
    struct Case
    {
        const char *query;
        std::vector<std::pair<int, int>> found; // (formula, quantity; -1 the linear text)
        bool exact;
    };
    const Case cases[] = {
        {"masa", {{0, 1}}, true},
        {"PRZYSPIESZ", {{0, 2}}, true},
        {"sila", {{0, 0}}, false}, // found only without the diacritics
        {"mc2", {{2, -1}}, true}, // "E = mc²"
        {"p = m v", {{1, -1}}, true},
        {"F=m·a", {{0, -1}}, true},
        {"ma", {}, true}, // too short to look into the legends
        {"ładunek", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<FormulaMatch> matches =
            book.Search().FindFormulas(QString::fromUtf8(c.query));
        ASSERT_EQ(matches.size(), c.found.size());
        for (std::size_t i = 0; i < matches.size(); ++i) {
            EXPECT_EQ(matches[i].sheet, 0);
            EXPECT_EQ(matches[i].formula, c.found[i].first);
            EXPECT_EQ(matches[i].quantity, c.found[i].second);
            EXPECT_EQ(matches[i].exact, c.exact);
            EXPECT_EQ(matches[i].position,
                      book.Formulas(0)[std::size_t(c.found[i].first)].position);
        }
    }
    // The search keeps the words, not the pictures.
    EXPECT_EQ(book.Search().Formulas(0)[0].linearText, QStringLiteral("F = m·a"));
    EXPECT_EQ(book.Search().Formulas(0)[0].heading, QStringLiteral("Druga zasada"));
}

TEST_F(StoreBook, SearchesTheTopicsItHolds)
{
    const std::vector<Occurrence> found = book.Search().Find(QStringLiteral("ENERGIA"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].sheet, 0);
    EXPECT_EQ(book.Search().Sheet(found[0].sheet).text.mid(found[0].position, 7), "Energia");
    const std::pair<int, int> wzorow = {int(QStringLiteral("Optyka\nBez ").size()), 6};
    EXPECT_EQ(book.Search().FirstIn(1, QStringLiteral("WZORÓW")), wzorow);
    // Typed decomposed, the "Ó" is still the sheet's one, and the match its six characters.
    EXPECT_EQ(book.Search().FirstIn(1, QStringLiteral("WZORO\u0301W")), wzorow);
    EXPECT_EQ(book.Search().FirstIn(1, QStringLiteral("wzorow")).first, -1) << "diacritics count";
}

// A topic whose document cannot be unpacked: the error reaches the caller each time it is asked
// for, and no empty list is kept in its place.
TEST(BookErrors, AnUnreadableSheetThrowsEachTimeItIsAskedFor)
{
    int asked = 0;
    Book book({{QStringLiteral("Zepsuty")},
               [&asked](int) -> QByteArray {
                   ++asked;
                   throw Exception(QStringLiteral("error"));
               },
               {}});
    EXPECT_TRUE(book.AboutDocument().isEmpty());
    EXPECT_THROW(book.Formulas(0), Exception);
    EXPECT_THROW(book.Formulas(0), Exception);
    EXPECT_EQ(asked, 2);
}

} // namespace
