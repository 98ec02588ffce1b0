#include "book/SearchText.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchText, LowerCasesPolishCapitalsAndKeepsTheLength)
{
    EXPECT_EQ(LowerKeepingLength(QStringLiteral("ĄĆĘŁŃÓŚŹŻ Prawo Ohma")),
              QStringLiteral("ąćęłńóśźż prawo ohma"));
    // The letters next to ASCII's capitals stay as they are.
    EXPECT_EQ(LowerKeepingLength(QStringLiteral("@AZ[`az{")), QStringLiteral("@az[`az{"));
    // Characters whose full lower case is longer keep their length, so positions stay valid.
    const QString dotted = QStringLiteral("xİx\U0001D400\uFFFC");
    EXPECT_EQ(LowerKeepingLength(dotted).length(), dotted.length());
    EXPECT_EQ(LowerKeepingLength(dotted).at(5), QChar(0xFFFC));
}

TEST(SearchText, FoldsEachPolishLetterToItsPlainFormAndNothingElse)
{
    EXPECT_EQ(FoldPolish(QStringLiteral("ąćęłńóśźż")), QStringLiteral("acelnoszz"));
    // Only the lower-cased letters fold: the text is lowered first; other letters stay.
    EXPECT_EQ(FoldPolish(QStringLiteral("ĄÄéç siła")), QStringLiteral("ĄÄéç sila"));
    EXPECT_EQ(FoldPolish(QStringLiteral("x\uFFFCy")).size(), 3);
}

} // namespace

TEST(SearchText, ComposesAndKeepsWhereEachCharacterCameFrom)
{
    struct Case
    {
        QString source;
        QString composed;
        std::vector<int> origin; // empty: composed already
    };
    const Case cases[] = {
        {QStringLiteral("Ciśnienie"), QStringLiteral("Ciśnienie"), {}},
        {QStringLiteral("Cis\u0301n"), QStringLiteral("Ciśn"), {0, 1, 2, 4, 5}},
        // two marks on one base: the one that composes does, the other stays after it
        {QStringLiteral("z\u0307\u0323a"), QStringLiteral("\u1E93\u0307a"), {0, 0, 3, 4}},
        // a mark with no base before it stays where it is
        {QStringLiteral("\u0301a"), QStringLiteral("\u0301a"), {}},
        {QStringLiteral("a\U0001D400s\u0301"), QStringLiteral("a\U0001D400ś"), {0, 1, 1, 3, 5}},
    };
    for (const Case &c : cases) {
        const ComposedText composed = Compose(c.source);
        EXPECT_EQ(composed.text, c.composed) << c.source.toStdString();
        EXPECT_EQ(composed.origin, c.origin) << c.source.toStdString();
    }
    const ComposedText composed = Compose(QStringLiteral("Cis\u0301nienie"));
    EXPECT_EQ(composed.SourceRange(2, 1), std::make_pair(2, 2));
    EXPECT_EQ(composed.SourceRange(0, 9), std::make_pair(0, 10));
}
