// The committed content set: every document the catalogue lists is there and follows its
// conventions, the sheets together match the reference table, and the built form resource
// holds them as the program reads them. A missing document is a failure: the content is
// required.
#include "ContentChecker.h"
#include "platform/core/Exception.h"
#include "tests/support/CaseName.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ContentCheck;

namespace {

const QString Sheets = QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets");
const QString Form = QStringLiteral(WZORNIK_BINARY_DIR "/content/form/MenuGL.form");

QString joined(const QStringList &faults)
{
    return faults.join(QLatin1Char('\n'));
}

// Checked once for all the cases below.
const ContentReport &report()
{
    static const ContentReport r = ContentChecker::run(Sheets, Form);
    return r;
}

// A row of the catalogue, named by its item ("PradPrzemienny").
struct CatalogueRow
{
    int index; // -1: no readable catalogue
    std::string name;
};

void PrintTo(const CatalogueRow &row, std::ostream *out)
{
    *out << row.name;
}

QList<CatalogueRow> catalogueRows()
{
    const QList<CatalogueRow> unreadable = {{-1, "NoReadableCatalogue"}};
    QFile file(Sheets + QStringLiteral("/catalogue.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return unreadable;
    QList<CatalogueItem> items;
    try {
        items = Catalogue::parse(file.readAll());
    } catch (const Exception &) {
        return unreadable; // reported by the case itself
    }
    QList<CatalogueRow> rows;
    for (qsizetype i = 0; i < items.size(); ++i)
        rows.append({int(i), CaseName(items[i].name)});
    return rows;
}

class Document : public ::testing::TestWithParam<CatalogueRow>
{
};

} // namespace

TEST_P(Document, IsPresentAndFollowsItsConventions)
{
    const int index = GetParam().index;
    ASSERT_GE(index, 0) << "no readable catalogue";
    ASSERT_LT(index, report().rows.size());
    const ContentRow &row = report().rows[index];
    ASSERT_TRUE(row.present) << row.item.file.toStdString() << " is missing";
    const QStringList &faults = row.about ? row.about->faults : row.sheet.faults;
    EXPECT_TRUE(faults.isEmpty()) << row.item.name.toStdString() << ":\n"
                                  << joined(faults).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Document, ::testing::ValuesIn(catalogueRows()),
                         NameCaseByItsName());

TEST(ContentSet, SheetsMatchTheReferenceTable)
{
    const QStringList faults = ContentChecker::crossChecks(report());
    EXPECT_TRUE(faults.isEmpty()) << joined(faults).toStdString();
    for (const ContentRow &row : report().rows)
        EXPECT_TRUE(row.present) << row.item.file.toStdString() << " is missing";
}

TEST(ContentSet, FormHoldsEveryDocumentAsPacked)
{
    ASSERT_TRUE(report().formPresent) << Form.toStdString() << " is missing";
    EXPECT_TRUE(report().form.faults.isEmpty()) << joined(report().form.faults).toStdString();
}

namespace {

// What stands between the two markers of content/README.md, or nothing when they are missing.
QString readmeBlock(const char *begin, const char *end)
{
    QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/content/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const qsizetype from = text.indexOf(begin);
    const qsizetype to = text.indexOf(end);
    if (from < 0 || to < from)
        return {};
    const qsizetype start = from + qsizetype(strlen(begin));
    return QString::fromUtf8(text.mid(start, to - start));
}

} // namespace

// The README shows the tables the checker's tool writes; a content change without a rerun of
// the tool leaves them stale.
TEST(ContentReadme, ShowsTheFiguresTheCheckerWrites)
{
    EXPECT_EQ(readmeBlock(ContentChecker::ReferenceBeginMarker, ContentChecker::ReferenceEndMarker)
                  .toStdString(),
              "\n" + ContentChecker::referenceTable().toStdString());
    EXPECT_EQ(readmeBlock(ContentChecker::BeginMarker, ContentChecker::EndMarker).toStdString(),
              "\n" + ContentChecker::table(report()).toStdString());
}
