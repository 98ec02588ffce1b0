#include "book/SearchText.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchText, LowerCasesPolishCapitalsAndKeepsTheLength)
{
    EXPECT_EQ(LowerKeepingLength(QStringLiteral("ĄĆĘŁŃÓŚŹŻ Prawo Ohma")),
              QStringLiteral("ąćęłńóśźż prawo ohma"));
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
