// A formula's computable form as a sheet carries it: the property's lines written and read
// back, malformed values refused, the reader's bound on the property, and the committed sheet
// of Coulomb's law as the book reads it.

#include "book/Computable.h"

#include "book/Formula.h"
#include "platform/richedit/DocumentReading.h"
#include "platform/richedit/PictureProperties.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Puts tabs between fields and U+2028 between lines, the layout that fromProperty takes apart
// again. Nothing is escaped here, so a tab inside a field would read back as two fields.
QString joined(const QList<QStringList> &lines)
{
    QStringList out;
    for (const QStringList &fields : lines)
        out.append(fields.join(u'\t'));
    return out.join(QChar::LineSeparator);
}

// Constant, why, tex and picture are each filled in some rows and empty in others, so a value that
// is dropped or slips into a neighbouring field on the way through the property shows up in the
// comparison.
ComputableFormula kineticEnergy()
{
    ComputableFormula form;
    form.quantities = {{"Ek", "Eₖ", "J", ">0", {}, {}},
                       {"m", "m", "kg", ">0", {}, {}},
                       {"v", "v", "m/s", ">=0", {}, {}},
                       {"g", "g", "m/s²", ">0", "Przyspieszenie ziemskie", "x/1"}};
    // The numeric row holds an expression that is zero at the solution rather than one that yields
    // it. With m = 2 and v = 3 the first row gives Ek = 9, the second gives back sqrt(2*9/2) = 3,
    // and the last gives 9 - 9 = 0. The picture bytes start with 0x89, which is not ASCII, so the
    // round trip also covers binary data.
    form.rearrangements = {
        {"Ek", "m*v^2/2", "Eₖ = m·v²/2", {}, false, "E_{k} = \\frac{m v^2}{2}", "\x89PNG ek"},
        {"v", "sqrt(2*Ek/m)", "v = √(2·Eₖ/m)", "v > 0", false, "v = \\sqrt{2E_k/m}", "\x89PNG v"},
        {"m", "Ek - m*v^2/2", "Eₖ = mv²/2", {}, true, {}, {}},
    };
    return form;
}

TEST(ComputableProperty, ReadsBackWhatItsLinesSay)
{
    const ComputableFormula written = kineticEnergy();
    QString error;
    const std::optional<ComputableFormula> read =
        Computable::fromProperty(joined(Computable::propertyLines(written)), &error);
    // Stops here with the reader's own message, because everything below dereferences the
    // optional.
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->quantities.size(), written.quantities.size());
    for (qsizetype i = 0; i < written.quantities.size(); ++i) {
        const ComputableQuantity &a = written.quantities[i], &b = read->quantities[i];
        EXPECT_EQ(QStringList({a.name, a.symbol, a.unit, a.condition, a.constant, a.fromConstant}),
                  QStringList({b.name, b.symbol, b.unit, b.condition, b.constant, b.fromConstant}));
    }
    // The loop indexes both lists by the written size, so a shorter list read back has to end the
    // test first.
    ASSERT_EQ(read->rearrangements.size(), written.rearrangements.size());
    for (qsizetype i = 0; i < written.rearrangements.size(); ++i) {
        const Rearrangement &a = written.rearrangements[i], &b = read->rearrangements[i];
        SCOPED_TRACE(a.name.toStdString());
        EXPECT_EQ(QStringList({a.name, a.expression, a.display, a.why, a.tex}),
                  QStringList({b.name, b.expression, b.display, b.why, b.tex}));
        EXPECT_EQ(a.numeric, b.numeric);
        EXPECT_EQ(a.picture, b.picture);
    }
}

TEST(ComputableProperty, RefusesAValueThatIsNoOneForm)
{
    const QString quantity = QStringLiteral("quantity\tx\tx\tm\t>0");
    const QString solved = QStringLiteral("solved\tx\t1\tx = 1");
    const QString sep(QChar::LineSeparator);
    // The later entries start from a quantity line for x and spoil what follows. The fourth has a
    // '*' in the picture field, which base64 does not use; the fifth gives a numeric line a field
    // after its display text; the last solves for y, which no quantity line declares.
    const QString cases[] = {
        QString(), // nothing at all
        quantity, // quantities without a rearrangement
        solved, // a rearrangement before any quantity: for no quantity of the form
        quantity + sep + QStringLiteral("solved\tx\t1\tx = 1\t\t\tnie*base64"),
        quantity + sep + QStringLiteral("numeric\tx\t1\tx = 1\tza dużo"),
        quantity + sep + solved + sep + QStringLiteral("formula\tA\tB\tC") + sep + quantity + sep +
            solved, // a second formula inside one picture's property
        quantity + sep + QStringLiteral("solved\ty\t1\ty = 1"),
    };
    for (const QString &value : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the check of
        // the next.
        QString error;
        EXPECT_FALSE(Computable::fromProperty(value, &error)) << value.toStdString();
        EXPECT_FALSE(error.isEmpty()) << value.toStdString();
    }
}

// Reads the RTF with the given bound and returns the property of the first fragment that has it.
// An empty result means that no fragment carries the property, or that its value is empty.
QString computableOfFirstPicture(const QByteArray &rtf, int limit)
{
    QTextDocument document;
    RtfReadOptions options;
    options.limits.maxComputableLength = limit;
    ReadDocument(rtf, document, options);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(PictureProperty::Computable))
                return it.fragment().charFormat().stringProperty(PictureProperty::Computable);
    return {};
}

TEST(ComputableProperty, TheReaderKeepsItWholeOrNotAtAll)
{
    // Longer than any other property may be, and longer than the bound: nothing is kept
    // rather than a form cut short.
    const QByteArray value(20000, 'a');
    const QByteArray rtf =
        "{\\rtf1{\\pict\\pngblip\\picwgoal300\\pichgoal300{\\*\\picprop{\\sp{\\sn "
        "wzComputable}{\\sv " +
        value + "}}}00}}";
    EXPECT_EQ(computableOfFirstPicture(rtf, 30000), QString::fromLatin1(value));
    // One below the value's 20000 characters, so a reader that cut the value at the bound would
    // return 19999 of them and fail here.
    EXPECT_TRUE(computableOfFirstPicture(rtf, 19999).isEmpty());
}

TEST(ComputableProperty, CoulombsLawTravelsInItsSheetWithItsPictures)
{
    QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/Elektrostatyka.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<Formula> formulas = ReadFormulas(0, file.readAll());
    // Points into formulas, so that vector must stay alive and unchanged for the rest of the test.
    const Formula *coulomb = nullptr;
    // A formula carries a form that reads, or none at all.
    for (const Formula &f : formulas) {
        // A form that is present but malformed would make hasComputable() true and computable()
        // empty, so this catches a broken property on any formula of the sheet, not just on the
        // one examined below.
        EXPECT_EQ(f.computable().has_value(), f.hasComputable()) << f.linearText.toStdString();
        if (f.heading == u"Prawo Coulomba" && f.hasComputable() && !coulomb)
            coulomb = &f;
    }
    ASSERT_TRUE(coulomb);
    const std::optional<ComputableFormula> form = coulomb->computable();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->heading, coulomb->heading);
    EXPECT_EQ(form->linearText, coulomb->linearText);
    ASSERT_EQ(form->quantities.size(), 5);
    EXPECT_EQ(form->quantity("k")->constant, u"Przenikalność elektryczna próżni");
    const Rearrangement *r = form->solvedFor("r");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->display, u"r = √(|q₁|·|q₂|·k/F)");
    EXPECT_EQ(r->why, u"r > 0");
    EXPECT_TRUE(r->tex.startsWith(u"r = \\sqrt{"));
    // Each rearrangement typeset at the sheets' density, a few lines high.
    for (const Rearrangement &each : form->rearrangements) {
        const QImage picture = QImage::fromData(each.picture, "PNG");
        ASSERT_FALSE(picture.isNull()) << each.display.toStdString();
        EXPECT_GT(picture.width(), picture.height());
        // 15120 dots per metre, about 384 dpi: four times the 3780 that stand for 96 dpi.
        EXPECT_EQ(picture.dotsPerMeterX(), 3780 * 4);
    }
}

} // namespace
