// Every formula of every committed sheet, read through the view's reader, explains each
// symbol of its linear text with a quantity.

#include "Catalogue.h"
#include "platform/richedit/PictureContent.h"
#include "platform/richedit/RtfReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace ContentCheck;

namespace {

bool isScriptCharacter(QChar c)
{
    static const QString scripts = QStringLiteral("₀₁₂₃₄₅₆₇₈₉ₐₑₕᵢⱼₖₗₘₙₒₚᵣₛₜᵤᵥₓᵦᵧᵨᵩ½′");
    return scripts.contains(c);
}

bool isPower(QChar c)
{
    static const QString powers = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁻");
    return powers.contains(c);
}

// The runs of a linear text a symbol could stand in: letters with their marks, scripts and
// powers, "_x" subscripts, and a comma that joins two subscripts (Eₖ,ₘₐₓ).
QStringList symbolRuns(const QString &text)
{
    QStringList runs;
    QString run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        const bool joins = c.isLetter() || c.isMark() || isScriptCharacter(c) || isPower(c) ||
            (c == u'_' && !run.isEmpty()) || (c == QChar(0x221e) && run.endsWith(u'_')) ||
            (c == u',' && !run.isEmpty() && isScriptCharacter(next));
        if (joins) {
            run += c;
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

// Whether `run` is a product of the symbols, each maybe with a power: "mgh", "qU_AB", "ω²r".
bool isProductOf(const QString &run, const QSet<QString> &symbols)
{
    // A power after a number (10⁹) or a sum's index (∑ᵢ) is no symbol.
    if (std::all_of(run.begin(), run.end(),
                    [](QChar c) { return isPower(c) || isScriptCharacter(c); }))
        return true;
    std::vector<bool> reachable(size_t(run.size()) + 1, false);
    reachable[0] = true;
    for (qsizetype from = 0; from < run.size(); ++from) {
        if (!reachable[size_t(from)])
            continue;
        for (const QString &s : symbols + QSet<QString> {QStringLiteral("π")}) {
            if (!QStringView(run).mid(from).startsWith(s))
                continue;
            qsizetype end = from + s.size();
            // A symbol ends where no further script of it follows.
            if (end < run.size() && (isScriptCharacter(run[end]) || run[end].isMark()))
                continue;
            while (end < run.size() && isPower(run[end]))
                ++end;
            reachable[size_t(end)] = true;
        }
    }
    return reachable[size_t(run.size())];
}

// What a linear text holds besides symbols: functions, words of its condition, units after
// numbers.
bool isOtherWord(const QString &run, bool inCondition)
{
    static const QSet<QString> functions = {"sin", "cos", "tg", "log", "exp", "const", "π"};
    static const QSet<QString> units = {"N",   "m",     "m²",  "C²",  "dB",  "W", "km",  "s",  "kg",
                                        "kg²", "mol⁻¹", "dm³", "mol", "J",   "K", "F",   "A²", "eV",
                                        "C",   "K⁴",    "u",   "Pa",  "MeV", "D", "min", "au", "ly",
                                        "pc",  "V",     "kWh", "atm", "d",   "nm"};
    QString unit = run;
    while (!unit.isEmpty() && isPower(unit.back()))
        unit.chop(1);
    // A function keeps its own exponent or base: cos² α, log₁₀(I/I₀).
    QString function = unit;
    while (!function.isEmpty() && function.back() >= u'₀' && function.back() <= u'₉')
        function.chop(1);
    if (functions.contains(run) || functions.contains(function) || units.contains(run) ||
        units.contains(unit))
        return true;
    // Polish words: lower-case letters only ("w oczku", "dla powierzchni wypukłej"), in a
    // formula's own line only as text of three letters or more ("pole pod wykresem"); in a
    // condition also a name ("prawo Wiena").
    const qsizetype from = inCondition && run.size() > 2 && run.front().isUpper() ? 1 : 0;
    if (!inCondition && run.size() < 3)
        return false;
    for (const QChar c : run.mid(from)) {
        if (!c.isLower() || !c.isLetter())
            return false;
    }
    return true;
}

// A nuclide is its element's symbol after the mass number and the atomic number: the numbers'
// symbols stay to be explained ("^(A − 4)_(Z − 2) Y" leaves "A − 4 Z − 2"), the element and
// scripts of digits ("⁴₂He", "⁰₋₁e") go.
QString withoutNuclides(QString linear)
{
    static const QRegularExpression written(
        QStringLiteral("\\^(?:\\(([^)]*)\\)|(\\w+))_(?:\\(([^)]*)\\)|(\\w+)) [A-Z][a-z]?"));
    static const QRegularExpression digits(QStringLiteral("[⁰¹²³⁴⁵⁶⁷⁸⁹]+[₀₁₂₃₄₅₆₇₈₉₊₋]+(?:He|e)"));
    linear.replace(written, QStringLiteral("\\1\\2 \\3\\4"));
    // Euler's number before its exponent reads as the function it is.
    linear.replace(QStringLiteral("·e^("), QStringLiteral("·exp("));
    return linear.remove(digits);
}

} // namespace

TEST(FormulaQuantities, EverySymbolOfEveryCommittedFormulaHasAQuantity)
{
    const QString sheets = QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/");
    QFile catalogueFile(sheets + QStringLiteral("catalogue.txt"));
    ASSERT_TRUE(catalogueFile.open(QIODevice::ReadOnly));
    int formulas = 0, explained = 0;
    for (const CatalogueItem &item : Catalogue::parse(catalogueFile.readAll())) {
        if (item.store != QLatin1String("Dane"))
            continue;
        QFile file(sheets + item.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << item.file.toStdString();
        QTextDocument view;
        RtfReader::read(file.readAll(), view);
        for (QTextBlock b = view.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!PictureContent::isPicture(f))
                    continue;
                ++formulas;
                const QString linear = withoutNuclides(PictureContent::linearText(f));
                QSet<QString> symbols;
                for (const Quantity &q : PictureContent::quantities(f)) {
                    EXPECT_FALSE(q.name.isEmpty() || q.unit.isEmpty()) << linear.toStdString();
                    symbols.insert(q.symbol);
                }
                if (!symbols.isEmpty())
                    ++explained;
                // The condition is the last parenthesis after the formula: " (...)".
                const qsizetype condition = linear.indexOf(QStringLiteral(" ("));
                for (const QString &part : {linear.left(condition), linear.mid(condition)}) {
                    const bool inCondition = condition >= 0 && part.startsWith(u' ');
                    for (const QString &run : symbolRuns(part)) {
                        EXPECT_TRUE(isProductOf(run, symbols) || isOtherWord(run, inCondition))
                            << item.name.toStdString() << ": " << run.toStdString() << " in "
                            << linear.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_EQ(formulas, 351);
    // Only the units' values ("1 u = ...", "1 eV = ...", "1 au = ...", "1 kWh = ...",
    // "1 atm = ...", "1 rok = ..." and the astronomical lengths on "Grawitacja") typeset no
    // symbol at all.
    EXPECT_EQ(explained, formulas - 9);
}
