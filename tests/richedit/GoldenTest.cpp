// Each folder in golden/ holds a source.rtf and the dump the reader must make of it
// (expected.txt). To regenerate after a deliberate change: golden/regenerate.sh, then
// review the differences.
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Joined at compile time, so WZORNIK_SOURCE_DIR must expand to a string literal.
QString goldenDir()
{
    return QStringLiteral(WZORNIK_SOURCE_DIR "/tests/richedit/golden");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An ASSERT macro returns without a value, so it can't be used in a function that returns one.
    // When the file won't open, the test is marked failed, and the caller carries on with empty
    // bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

class GoldenCase : public ::testing::TestWithParam<std::string>
{
};

TEST_P(GoldenCase, DumpMatchesExpected)
{
    const QString dir = goldenDir() + QLatin1Char('/') + QString::fromStdString(GetParam());
    const QByteArray source = readFile(dir + QStringLiteral("/source.rtf"));
    QTextDocument document;
    RtfReader::read(source, document);
    // Both sides are compared as std::string, so GoogleTest prints a mismatch as readable text.
    const QString expected = QString::fromUtf8(readFile(dir + QStringLiteral("/expected.txt")));
    EXPECT_EQ(DocumentDump::dump(document).toStdString(), expected.toStdString());
}

TEST_P(GoldenCase, TextOnlyReadingKeepsTheSameTextWithoutPictures)
{
    // The search reads without pictures; the sheet view with them. Their texts may
    // differ by the pictures alone.
    const QString dir = goldenDir() + QLatin1Char('/') + QString::fromStdString(GetParam());
    const QByteArray source = readFile(dir + QStringLiteral("/source.rtf"));
    QTextDocument full;
    RtfReader::read(source, full);
    QTextDocument textOnly;
    RtfReadOptions options;
    options.allowObjects = false;
    RtfReader::read(source, textOnly, options);
    QString fullText = DocumentDump::text(full);
    // A picture stands in the text as this one character, so removing it leaves what the text-only
    // reading must give.
    fullText.remove(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(DocumentDump::text(textOnly).toStdString(), fullText.toStdString());
    EXPECT_FALSE(DocumentDump::text(textOnly).contains(QChar::ObjectReplacementCharacter));
}

// Runs while GoogleTest registers the tests, outside any test body. A new folder becomes a case
// without a change here; a missing golden folder gives an empty list. Sorting by name keeps the
// order of cases the same between runs.
std::vector<std::string> goldenCases()
{
    std::vector<std::string> cases;
    const QDir dir(goldenDir());
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        cases.push_back(name.toStdString());
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenCase, ::testing::ValuesIn(goldenCases()),
                         [](const auto &param) {
                             std::string name = param.param;
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so "a-b" becomes "a_b". Two folders must not differ in such
                             // characters alone, or their names collide and registration fails.
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
