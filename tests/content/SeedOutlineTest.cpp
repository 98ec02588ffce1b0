// The seed's sections stay each sheet's prefix: the rule passes the committed sheets and finds
// every way of breaking it, in the sheet's figures and in a sheet's own bytes.
#include "SeedOutline.h"

#include "Catalogue.h"
#include "ReferenceFigures.h"
#include "SheetChecker.h"

#include <QFile>

#include <functional>
#include <gtest/gtest.h>

using namespace ContentCheck;

namespace {

const QString Sheets = QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/");

QByteArray committed(const QString &name)
{
    QFile f(Sheets + name + QStringLiteral(".rtf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SheetFigures figuresOf(const QString &name, const QByteArray &document)
{
    const SheetReport report = SheetChecker::check(name, document);
    EXPECT_TRUE(report.faults.isEmpty()) << report.faults.join(QLatin1Char('\n')).toStdString();
    return report.figures;
}

QString joined(const QStringList &faults)
{
    return faults.join(QLatin1Char('\n'));
}

QByteArray replaced(QByteArray s, const QByteArray &from, const QByteArray &to)
{
    EXPECT_EQ(s.count(from), 1) << from.constData();
    return s.replace(from, to);
}

struct Case
{
    const char *what;
    std::function<void(SheetFigures &)> change;
    const char *fault; // words of the expected fault; empty when the change keeps the rule
};

void expectCases(const QString &name, const SheetFigures &figures, const QList<Case> &cases)
{
    for (const Case &c : cases) {
        SheetFigures changed = figures;
        c.change(changed);
        const QString faults = joined(SeedOutline::check(name, changed));
        if (*c.fault == '\0')
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.toStdString();
        else
            EXPECT_TRUE(faults.contains(QString::fromUtf8(c.fault)))
                << c.what << ": " << faults.toStdString();
    }
}

} // namespace

TEST(SeedOutline, HoldsForEveryCommittedSheet)
{
    int topics = 0;
    for (const CatalogueItem &item : StoreEntries(
             ReadCatalogue(Sheets + QStringLiteral("catalogue.txt")), QStringLiteral("Dane"))) {
        const QString &name = item.name;
        SCOPED_TRACE(name.toStdString());
        const SheetFigures f = figuresOf(name, committed(name));
        EXPECT_TRUE(SeedOutline::check(name, f).isEmpty())
            << joined(SeedOutline::check(name, f)).toStdString();
        if (name != ReferenceFigures::PrefixSheet) {
            EXPECT_GE(f.sections.size(), SeedOutline::sections(name).size());
        }
        ++topics;
    }
    EXPECT_EQ(topics, ReferenceFigures::topics().size());
}

TEST(SeedOutline, FindsEachBreakOfASheetsPrefix)
{
    const QString name = QStringLiteral("Hydrostatyka");
    const SheetFigures f = figuresOf(name, committed(name));
    const int seed = int(SeedOutline::sections(name).size());
    ASSERT_EQ(seed, 3);
    auto added = [](int n) {
        return [n](SheetFigures &x) {
            x.sections.resize(3);
            for (int i = 0; i < n; ++i)
                x.sections.append({QStringLiteral("Dodatek %1").arg(i), 1, {}});
        };
    };
    expectCases(
        name, f,
        {
            {"twenty sections added after the seed's", added(20), ""},
            {"a seed section left out", [](SheetFigures &x) { x.sections.removeAt(1); },
             "section 2 is"},
            {"the sheet cut inside the seed's sections",
             [](SheetFigures &x) { x.sections.resize(2); }, "ends before it"},
            {"a seed heading reworded",
             [](SheetFigures &x) {
                 x.sections[2].heading = QStringLiteral("Siła wyporu Archimedesa");
             },
             "section 3 is \"Siła wyporu Archimedesa\""},
            {"two seed sections swapped", [](SheetFigures &x) { x.sections.swapItemsAt(0, 1); },
             "not the seed's \"Siła parcia\""},
            {"an addition before the seed's last section",
             [](SheetFigures &x) {
                 x.sections.insert(2, {QStringLiteral("Prawo Pascala"), 1, {}});
             },
             "section 3 is \"Prawo Pascala\""},
            {"a picture more under a seed heading",
             [](SheetFigures &x) { ++x.sections[0].pictures; }, "with 2 picture(s)"},
            {"a sub-heading put under a seed heading",
             [](SheetFigures &x) { x.sections[1].subHeadings << QStringLiteral("Woda"); }, "under"},
        });
}

TEST(SeedOutline, FindsEachBreakOfThePrefixTable)
{
    const QString name = QStringLiteral("Przedrostki");
    const SheetFigures f = figuresOf(name, committed(name));
    ASSERT_EQ(f.prefixLines.size(), 16);
    EXPECT_EQ(f.prefixLines.first().name, QStringLiteral("eksa"));
    EXPECT_EQ(f.prefixLines.last().name, QStringLiteral("atto"));
    const auto line = [](const char *power, const char *prefix, const char *symbol) {
        return PrefixLineFigures {QLatin1String(power), QLatin1String(prefix),
                                  QLatin1String(symbol)};
    };
    expectCases(
        name, f,
        {
            {"the seed's table alone",
             [](SheetFigures &x) { x.prefixLines = SeedOutline::prefixLines(); }, ""},
            {"tera after giga", [](SheetFigures &x) { x.prefixLines.swapItemsAt(2, 3); },
             "10^12 tera T stands out of the order"},
            {"eksa after peta", [](SheetFigures &x) { x.prefixLines.swapItemsAt(0, 1); },
             "10^18 eksa E stands out of the order"},
            {"femto before piko", [](SheetFigures &x) { x.prefixLines.swapItemsAt(13, 14); },
             "10^-15 femto f stands out of the order"},
            {"a prefix the checker does not know",
             [&](SheetFigures &x) { x.prefixLines.prepend(line("21", "zetta", "Z")); },
             "10^21 zetta Z is neither"},
            {"a seed prefix left out", [](SheetFigures &x) { x.prefixLines.removeAt(11); },
             "lacks the seed's line 10^-6 mikro"},
            {"a seed prefix respelt",
             [](SheetFigures &x) { x.prefixLines[7].name = QStringLiteral("deca"); },
             "10^1 deca da"},
            {"a seed prefix's symbol changed",
             [](SheetFigures &x) { x.prefixLines[11].symbol = QStringLiteral("u"); },
             "10^-6 mikro u"},
            {"an added prefix twice",
             [&](SheetFigures &x) { x.prefixLines.prepend(line("12", "tera", "T")); },
             "10^12 tera T stands twice"},
        });
}

// The rule reads what the sheet's bytes say: a sheet whose sections were moved in the document
// itself breaks it, as does a prefix line moved in the RTF.
TEST(SeedOutline, FindsABreakInTheSheetsOwnBytes)
{
    const QByteArray hydro = committed(QStringLiteral("Hydrostatyka"));
    const QByteArray swapped = replaced(replaced(replaced(hydro, "Si\\'b3a parcia", "@1"),
                                                 "Ci\\'9cnienie hydrostatyczne", "Si\\'b3a parcia"),
                                        "@1", "Ci\\'9cnienie hydrostatyczne");
    const SheetReport sheet = SheetChecker::check(QStringLiteral("Hydrostatyka"), swapped);
    EXPECT_TRUE(sheet.faults.isEmpty()) << "the swap keeps every convention of the format";
    EXPECT_TRUE(joined(SeedOutline::check(QStringLiteral("Hydrostatyka"), sheet.figures))
                    .contains(QStringLiteral("section 1 is \"Ciśnienie hydrostatyczne\"")));

    const QByteArray prefixes = committed(QStringLiteral("Przedrostki"));
    const qsizetype tera = prefixes.indexOf("10\\super 12");
    const qsizetype giga = prefixes.indexOf("10\\super 9");
    ASSERT_TRUE(tera > 0 && giga > tera);
    const qsizetype gigaEnd = prefixes.indexOf("\\par", giga);
    // The tera line's text and the giga line's, exchanged; their formatting stays in place.
    const QByteArray teraText = prefixes.mid(tera, prefixes.indexOf("\\par", tera) - tera);
    const QByteArray gigaText = prefixes.mid(giga, gigaEnd - giga);
    QByteArray moved = prefixes;
    moved.replace(giga, gigaText.size(), teraText);
    moved.replace(tera, teraText.size(), gigaText);
    const SheetReport table = SheetChecker::check(QStringLiteral("Przedrostki"), moved);
    EXPECT_TRUE(joined(SeedOutline::check(QStringLiteral("Przedrostki"), table.figures))
                    .contains(QLatin1String("out of the order")))
        << joined(SeedOutline::check(QStringLiteral("Przedrostki"), table.figures)).toStdString();
}

// Cut-off copies of the sheets whose outline the rule reads: every one is reported, none
// makes the checker or the rule fail.
TEST(SeedOutline, CutOffSheetsAreReportedWithoutFailing)
{
    for (const QString &name : {QStringLiteral("Przedrostki"), QStringLiteral("Prąd stały")}) {
        const QByteArray sheet = committed(name);
        ASSERT_FALSE(sheet.isEmpty());
        for (qsizetype length = 0; length < sheet.size(); length += sheet.size() / 97 + 1) {
            const SheetReport report = SheetChecker::check(name, sheet.left(length));
            const QStringList rule = SeedOutline::check(name, report.figures);
            EXPECT_FALSE(report.faults.isEmpty() && rule.isEmpty()) << "cut at " << length;
        }
    }
}
