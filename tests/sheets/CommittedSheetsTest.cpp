// The committed sources and sheets: every sheet is exactly what the writer makes of its
// source and its pictures, and the sheets' structure is the catalogue's.

#include "PictureReader.h"
#include "PrefixTable.h"
#include "SheetDocument.h"
#include "SheetSource.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

const QString Content = QStringLiteral(WZORNIK_SOURCE_DIR "/content");

struct Topic
{
    QString name;
    QString file;
};

QList<Topic> catalogue()
{
    QList<Topic> topics;
    const QString text =
        QString::fromUtf8(readFile(Content + QStringLiteral("/sheets/catalogue.txt")));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() == 3 && cells[0] == QLatin1String("Dane"))
            topics.append({cells[1], cells[2]});
    }
    return topics;
}

class CommittedSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sources = SheetSources::parse(readFile(Content + QStringLiteral("/sources/sheets.txt")));
        topics = catalogue();
        ASSERT_EQ(topics.size(), 17);
        ASSERT_EQ(sources.size(), topics.size());
    }

    QString text(int i) const
    {
        return SheetDocument::paragraphTexts(sources[i]).join(QLatin1Char('\n'));
    }

    QList<SheetSource> sources;
    QList<Topic> topics;
};

TEST_F(CommittedSheets, EachSheetIsWhatTheWriterMakesOfItsSource)
{
    for (int i = 0; i < topics.size(); ++i) {
        SCOPED_TRACE(topics[i].name.toStdString());
        EXPECT_EQ(sources[i].title, topics[i].name);
        const QByteArray committed =
            readFile(Content + QStringLiteral("/sheets/") + topics[i].file);
        ASSERT_FALSE(committed.isEmpty());
        const QList<QImage> pictures = PictureReader::readSheet(committed);
        ASSERT_EQ(pictures.size(), sources[i].formulas().size());
        // Byte for byte: a changed source without a rerun of the writer shows here.
        EXPECT_TRUE(SheetDocument::write(sources[i], pictures) == committed);
    }
}

TEST_F(CommittedSheets, FiguresFollowTheCatalogueTable)
{
    struct Row
    {
        int paragraphs, headings, subHeadings, pictures;
    };
    const Row table[] = {{32, 8, 2, 11}, {16, 5, 0, 5}, {34, 11, 0, 11}, {15, 4, 0, 6},
                         {10, 3, 0, 3},  {19, 6, 0, 6}, {31, 10, 0, 10}, {25, 8, 0, 8},
                         {23, 6, 2, 7},  {14, 0, 0, 0}, {19, 6, 0, 6},   {22, 7, 0, 7},
                         {13, 4, 0, 4},  {26, 8, 0, 9}, {7, 2, 0, 2},    {53, 17, 0, 18},
                         {36, 11, 0, 13}};
    int twoPictureSections = 0;
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(topics[i].name.toStdString());
        const SheetSource &s = sources[i];
        int subHeadings = 0;
        for (const Section &sec : s.sections) {
            subHeadings += int(sec.subSections.size());
            twoPictureSections += sec.formulas.size() == 2;
        }
        EXPECT_EQ(SheetDocument::paragraphTexts(s).size(), table[i].paragraphs);
        EXPECT_EQ(s.sections.size(), table[i].headings);
        EXPECT_EQ(subHeadings, table[i].subHeadings);
        EXPECT_EQ(s.formulas().size(), table[i].pictures);
    }
    EXPECT_EQ(twoPictureSections, 8);
    EXPECT_TRUE(sources[9].isTable());
    EXPECT_EQ(sources[9].table.rows.size(), 11);
}

// The search lands on the first sheet whose text holds the words: a shared heading must not
// occur earlier in another sheet's text.
TEST_F(CommittedSheets, SharedHeadingsStandWhereTheSearchFindsThem)
{
    struct Case
    {
        const char *heading;
        QSet<int> sheets;
    };
    const Case cases[] = {{"Energia", {0, 3, 11, 14}},
                          {"Siła", {3, 10}},
                          {"Moc", {8, 13}},
                          {"Prędkość", {10, 13}},
                          {"Przyspieszenie", {10, 13}},
                          {"Natężenie pola", {0, 3}},
                          {"Prędkość kątowa", {11, 12}}};
    for (const Case &c : cases) {
        const QString heading = QString::fromUtf8(c.heading);
        SCOPED_TRACE(c.heading);
        QSet<int> heads;
        int firstText = -1;
        for (int i = 0; i < 17; ++i) {
            for (const Section &s : sources[i].sections) {
                if (s.heading == heading)
                    heads.insert(i);
            }
            if (firstText < 0 && text(i).contains(heading, Qt::CaseInsensitive))
                firstText = i;
        }
        EXPECT_EQ(heads, c.sheets);
        EXPECT_EQ(firstText, *std::min_element(c.sheets.begin(), c.sheets.end()));
    }
    int withEnergy = 0;
    for (int i = 0; i < 17; ++i)
        withEnergy += text(i).contains(QStringLiteral("energia"), Qt::CaseInsensitive);
    EXPECT_EQ(withEnergy, 6);
}

// A heading that wraps in the sheet view reads as two. The view keeps about 250 pixels beside
// its scroll bar, and text hinted at 8 points comes out up to about 8 % wider than the face's
// ideal widths measured here.
TEST_F(CommittedSheets, HeadingsStayOnOneLineInTheView)
{
    const int room = 235 * 15; // twips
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
// a bare unit in italics, "x" or "*" for a product.
TEST_F(CommittedSheets, FormulasKeepTheTypesettingRules)
{
    static const QRegularExpression decimalPoint(QStringLiteral("\\d\\.\\d"));
    static const QRegularExpression bareUnit(QStringLiteral("\\\\ (m|s|kg|J|N|C|K|V|W|eV|km)\\b"));
    for (const SheetSource &s : sources) {
        for (const QString &f : s.formulas()) {
            SCOPED_TRACE(f.toStdString());
            EXPECT_FALSE(decimalPoint.match(f).hasMatch());
            EXPECT_FALSE(bareUnit.match(f).hasMatch());
            EXPECT_FALSE(f.contains(QLatin1Char('*')));
            EXPECT_EQ(f.count(QLatin1Char('{')), f.count(QLatin1Char('}')));
        }
    }
}

} // namespace
