// The about sheet: the writer reproduces the committed 1.rtf, and the checker holds it to its
// layout.
#include "AboutChecker.h"
#include "AboutDocument.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace AboutWriter;
using namespace ContentCheck;

namespace {

// Gives an empty array when the file cannot be opened, which the caller has to tell apart from a
// real difference.
QByteArray committedAboutSheet()
{
    QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/1.rtf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString joined(const QStringList &faults)
{
    return faults.join(QLatin1Char('\n'));
}

} // namespace

TEST(AboutSheet, WriterReproducesTheCommittedFile)
{
    const QByteArray committed = committedAboutSheet();
    ASSERT_FALSE(committed.isEmpty()) << "content/sheets/1.rtf is missing";
    // Compared with == inside EXPECT_TRUE, so a mismatch prints the advice below instead of two
    // whole documents.
    EXPECT_TRUE(AboutDocument::write() == committed)
        << "content/sheets/1.rtf differs from what wzornik-about writes; regenerate it";
}

TEST(AboutSheet, FollowsItsLayout)
{
    // Checks freshly written bytes, not the file; the test above ties the two together.
    const AboutReport report = AboutChecker::check(AboutDocument::write());
    EXPECT_TRUE(report.faults.isEmpty()) << joined(report.faults).toStdString();
    // The counts show that the checker really walked the document, since one that recognised
    // nothing could also report no faults.
    EXPECT_EQ(report.paragraphs, 12);
    EXPECT_EQ(report.objects, 2);
}

TEST(AboutSheet, CheckerFindsEachFault)
{
    const QByteArray about = AboutDocument::write();
    // Works on a copy, so each case departs from the same written document. replace() changes
    // nothing when the pattern is absent, and the case would then test an unspoiled sheet; the
    // contains() check reports that.
    auto changed = [&](const QByteArray &from, const QByteArray &to) {
        EXPECT_TRUE(about.contains(from)) << from.constData();
        return QByteArray(about).replace(from, to);
    };
    struct Case
    {
        const char *what;
        QByteArray document;
        // A piece of text that the report must contain, not the whole message.
        const char *fault;
    } cases[] = {
        {"a line end after the last brace", about + "\r\n", "\\par }}"},
        {"a Unicode escape",
         changed("Zesp\\'f3\\'b3 Wzornika\\par", "Zesp\\u243?\\'b3 Wzornika\\par"), "\\u"},
        {"the link as plain text",
         changed("{\\field{\\*\\fldinst HYPERLINK "
                 "\"http://www.example.org/wzornik/\"}{\\fldrslt{\\cs15\\ul\\cf2 "
                 "http://www.example.org/wzornik/}}}",
                 "http://www.example.org/wzornik/"),
         "field"},
        {"an address outside example.org", changed("wzornik@example.org", "wzornik@example.com"),
         "example.org"},
        {"eight list levels",
         changed("{\\listlevel\\levelnfc2\\levelnfcn2", "{\\levelnfc2\\levelnfcn2"), "nine"},
        {"a paragraph less", changed("{\\fs16\\f1\\insrsid6689233 \\par }", ""), "paragraphs"},
        {"a title in another colour", changed("{\\b\\f1\\cf13", "{\\b\\f1\\cf6"), "RGB(128, 0, 0)"},
        {"the object of another class", changed("{\\*\\objclass PBrush}", "{\\*\\objclass Paint}"),
         "PBrush"},
        {"a result without the PNG", changed("\\pngblip", "\\jpegblip"), "PNG"},
    };
    for (const Case &c : cases) {
        const AboutReport report = AboutChecker::check(c.document);
        // Other faults may be reported alongside, since one edit can break several rules. A report
        // with no faults joins to an empty string and fails.
        EXPECT_TRUE(joined(report.faults).contains(QLatin1String(c.fault)))
            << c.what << ": " << joined(report.faults).toStdString();
    }
}
