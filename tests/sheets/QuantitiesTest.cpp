/*
 * Checks how a formula's quantities are read, verified and written out. Unit strings are parsed
 * into exponents of the seven SI base units, or refused with an error text. Small sheet sources
 * then go through the parser and the quantity check, and the message of the SourceError thrown is
 * compared with the expected fault. A last test fixes the exact RTF bytes for a list of
 * quantities.
 */
#include "FormulaQuantities.h"
#include "SheetSource.h"
#include "SiUnit.h"

#include <gtest/gtest.h>

TEST(SiUnit, ReadsTheUnitsTheQuantitiesWriteAndRefusesTheRest)
{
    using D = SiUnit::Dimension;
    struct Case
    {
        const char *unit;
        std::optional<D> dimension; // m kg s A K mol cd
    };
    // Derived units are broken down: N is m·kg·s⁻² and C is A·s, so N·m²/C² gives m³·kg·s⁻⁴·A⁻².
    // Prefixes leave the dimension alone, as mm shows. A dimensionless unit is all zeros, which is
    // a valid result and differs from nullopt.
    const Case cases[] = {
        {"N·m²/C²", D {3, 1, -4, -2, 0, 0, 0}},
        {"J/(mol·K)", D {2, 1, -2, 0, -1, -1, 0}},
        {"mol⁻¹", D {0, 0, 0, 0, 0, -1, 0}},
        {"m^-1", D {-1, 0, 0, 0, 0, 0, 0}},
        {"kg·m²/s", D {2, 1, -1, 0, 0, 0, 0}},
        {"W/(m²·K⁴)", D {0, 1, -3, 0, -4, 0, 0}},
        {"Ω·m", D {3, 1, -3, -2, 0, 0, 0}},
        {"mm", D {1, 0, 0, 0, 0, 0, 0}},
        {"µs", D {0, 0, 1, 0, 0, 0, 0}},
        {"dB", D {}},
        {"rad/s", D {0, 0, -1, 0, 0, 0, 0}},
        {"1", D {}},
        {"—", D {}},
        {"", std::nullopt},
        {"m/s/s", std::nullopt}, // reads two ways
        {"N·", std::nullopt},
        {"(m", std::nullopt},
        {"kgg", std::nullopt},
        {"°C", D {0, 0, 0, 0, 1, 0, 0}}, // a Celsius temperature, alone
        {"J/°C", std::nullopt},
        {"°C·s", std::nullopt},
        {"°C²", std::nullopt},
        {"m°C", std::nullopt},
        {"k°C", std::nullopt},
        {"°", std::nullopt},
        {"m²²", std::nullopt},
        {"m^0", std::nullopt},
        {"N m", std::nullopt},
        {"ku", std::nullopt},
    };
    for (const Case &c : cases) {
        QString error;
        const auto d = SiUnit::parse(QString::fromUtf8(c.unit), &error);
        EXPECT_EQ(d, c.dimension) << c.unit;
        // The error text has to be set exactly when parsing fails, so callers can rely on either
        // sign.
        EXPECT_EQ(error.isEmpty(), c.dimension.has_value()) << c.unit;
    }
}

namespace {

// Returns the message of the first SourceError, or an empty string when the sheet passes. A
// constants sheet goes in front, so that a case can refer to the heading "Stała Plancka"; a
// reference to a heading that is in neither part is a fault.
QString checkFault(const char *source)
{
    const QByteArray text = QByteArray("= Stałe fizyczne\n\nStała Plancka\n    h = 6\n"
                                       "      h | stała Plancka | J·s | Stała Plancka\n\n") +
        source;
    try {
        FormulaQuantities::check(SheetSources::parse(text));
    } catch (const SourceError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(FormulaQuantities, TheWriterRefusesAFormulaWhoseSymbolsAreNotExplained)
{
    struct Case
    {
        const char *source;
        const char *fault; // empty: none
    };
    const Case cases[] = {
        {"= Fale\n\nFotony\n    E = hf\n      E | energia | J\n      h | stała | J·s | Stała "
         "Plancka\n      f | częstotliwość | Hz\n",
         ""},
        {"= Fale\n\nFotony\n    E = hf\n      E | energia | J\n      h | stała | J·s\n",
         "\"Fale\", \"Fotony\": the symbol f"},
        {"= Fale\n\nFale\n    E_\\mathrm{k} = 1\n      E_\\mathrm{k} | energia | J·\n",
         "the unit \"J·\""},
        {"= Fale\n\nFale\n    v = 1\n      v | prędkość | m/s\n      w | inna | m/s\n",
         "the symbol w (w) is not in"},
        {"= Fale\n\nFale\n    c = 1\n      c | światło | m/s | Stała światła\n", "no heading of"},
        {"= Fale\n\nJeden\n    L = 1\n      L | poziom | dB\n\nDwa\n    L = 2\n      L | "
         "indukcyjność | H\n",
         "\"Fale\", \"Dwa\": the symbol L in H stands for another quantity"},
        {"= Fale\n\nFale\n    q_1 = 1\n      q_1 | ładunek | C\n      q_1 | ładunek | C\n",
         "two quantities"},
        // A nuclide's atomic number stands in a prescript, and is a symbol all the same.
        {"= Fale\n\nRozpad\n    {}^{A}_{Z}\\mathrm{X} \\to {}^{A}_{Z+1}\\mathrm{Y}\n      A | "
         "liczba "
         "masowa | 1\n",
         "the symbol Z of"},
        // A Celsius temperature's unit stands alone.
        {"= Fale\n\nCiepło\n    c = 1\n      c | ciepło właściwe | J/(kg·°C)\n", "°C stands alone"},
        {"= Fale\n\nTemperatura\n    t = 1\n      t | temperatura | °C\n", ""},
    };
    for (const Case &c : cases) {
        const QString fault = checkFault(c.source);
        // Every string contains the empty one, so a case expecting no fault needs its own test or
        // it would pass on any message.
        if (*c.fault == '\0')
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.contains(QString::fromUtf8(c.fault))) << fault.toStdString();
    }
}

TEST(FormulaQuantities, ThePropertyWritesLinearSymbolsWithTabsAndLines)
{
    const QuantitySources q = {
        {QStringLiteral("q_1"), QStringLiteral("ładunek"), QStringLiteral("C"), {}, 0},
        {QStringLiteral("\\varepsilon_0"), QStringLiteral("przenikalność"), QStringLiteral("F/m"),
         QStringLiteral("Przenikalność"), 0}};
    EXPECT_EQ(FormulaQuantities::rtfValue(q),
              QByteArray("q\\u8321?\\tab \\'b3adunek\\tab C\\tab \\line \\u949?\\u8320?\\tab "
                         "przenikalno\\'9c\\'e6\\tab F/m\\tab Przenikalno\\'9c\\'e6"));
}
