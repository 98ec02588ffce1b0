// The calculator's window over the built-in book: opened with Ctrl+K and the sheet's menu on
// Coulomb's law, its fields named after the quantities in Tab order, the constant filled from
// "Stałe fizyczne", the result as typed and on Enter checked against a hand-worked value,
// messages at the fields, the zoom, and nothing for a formula without a computable form.

#include "window/CalculatorWindow.h"

#include "book/Book.h"
#include "platform/richview/RichTextView.h"
#include "window/KodMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class CalculatorWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<TMenuGL>();
        window->ShowCentred();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        topic = window->TheBook().TopicTitled(QStringLiteral("Elektrostatyka"));
        ASSERT_GE(topic, 0);
        window->ShowSheet(topic, true);
    }

    // Shows the sheet "Termodynamika", where T = t + 273,15 has no computable form (a
    // field's unit °C already adds the 273,15), and returns that formula.
    const Formula *showFormulaWithoutForm()
    {
        topic = window->TheBook().TopicTitled(QStringLiteral("Termodynamika"));
        window->ShowSheet(topic, true);
        for (const Formula &f : window->TheBook().Formulas(topic)) {
            if (!f.hasComputable() && f.linearText.startsWith(u"T = t + 273,15"))
                return &f;
        }
        return nullptr;
    }

    // Selects the sheet's first formula under `heading` that has (or lacks) a computable form;
    // an empty heading takes any.
    const Formula *select(const QString &heading, bool computable = true)
    {
        for (const Formula &f : window->TheBook().Formulas(topic)) {
            if ((heading.isEmpty() || f.heading == heading) && f.hasComputable() == computable) {
                window->Scena->SetSelStart(f.position);
                window->Scena->SetSelLength(1);
                return &f;
            }
        }
        return nullptr;
    }

    CalculatorWindow *openCoulomb()
    {
        if (!select(QStringLiteral("Prawo Coulomba")))
            return nullptr;
        window->Scena->setFocus();
        QTest::keyClick(window->Scena, Qt::Key_K, Qt::ControlModifier);
        CalculatorWindow *calculator = window->Calculator();
        return calculator && calculator->isVisible() ? calculator : nullptr;
    }

    static void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<TMenuGL> window;
    int topic = -1;
};

TEST_F(CalculatorWindowTest, OpensOnCoulombsLawWithAFieldForEachKnownQuantityInTabOrder)
{
    // Made when first asked for, not at start-up.
    EXPECT_EQ(window->Calculator(), nullptr);
    CalculatorWindow *calculator = openCoulomb();
    ASSERT_TRUE(calculator);
    QComboBox *unknown = calculator->UnknownBox();
    EXPECT_EQ(unknown->accessibleName(), "Szukana");
    QStringList choices;
    for (int i = 0; i < unknown->count(); ++i)
        choices.append(unknown->itemText(i));
    EXPECT_EQ(choices,
              QStringList({"F – siła oddziaływania ładunków", "k – stała elektrostatyczna",
                           "q₁ – pierwszy ładunek", "q₂ – drugi ładunek",
                           "r – odległość między ładunkami"}));

    calculator->ChooseUnknown(QStringLiteral("r"));
    EXPECT_EQ(calculator->Field(QStringLiteral("r")), nullptr);
    EXPECT_EQ(calculator->RearrangedPicture()->accessibleName(), "r = √(|q₁|·|q₂|·k/F)");
    EXPECT_FALSE(calculator->RearrangedPicture()->pixmap().isNull());
    EXPECT_TRUE(calculator->Condition()->text().contains("r > 0"));
    // k from ε₀ of "Stałe fizyczne", at more figures than any input.
    QLineEdit *k = calculator->Field(QStringLiteral("k"));
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->text().startsWith("8,98755·10⁹")) << k->text().toStdString();

    // Tab: from the unknown through each field and its unit, in the formula's order.
    EXPECT_TRUE(calculator->UnitBox(QStringLiteral("q1"))->isEnabled());
    QList<QWidget *> expected = {unknown};
    QStringList names;
    for (const char *name : {"F", "k", "q1", "q2"}) {
        expected << calculator->Field(QString::fromLatin1(name));
        // A unit without others to choose (k's N·m²/C²) is shown, not stepped through.
        if (calculator->UnitBox(QString::fromLatin1(name))->isEnabled())
            expected << calculator->UnitBox(QString::fromLatin1(name));
        names.append(calculator->Field(QString::fromLatin1(name))->accessibleName());
    }
    EXPECT_EQ(names,
              QStringList({"F – siła oddziaływania ładunków", "k – stała elektrostatyczna",
                           "q₁ – pierwszy ładunek", "q₂ – drugi ładunek"}));
    calculator->activateWindow();
    QApplication::setActiveWindow(calculator);
    ASSERT_TRUE(QTest::qWaitForWindowActive(calculator));
    unknown->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), unknown);
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << i;
    }
}

TEST_F(CalculatorWindowTest, SolvesForRFromMicrocoulombsAsTypedAndCopiesTheResult)
{
    CalculatorWindow *calculator = openCoulomb();
    ASSERT_TRUE(calculator);
    calculator->ChooseUnknown(QStringLiteral("r"));
    QComboBox *q1Unit = calculator->UnitBox(QStringLiteral("q1"));
    QComboBox *q2Unit = calculator->UnitBox(QStringLiteral("q2"));
    q1Unit->setCurrentIndex(q1Unit->findText(QStringLiteral("µC")));
    q2Unit->setCurrentIndex(q2Unit->findText(QStringLiteral("µC")));
    ASSERT_GE(q1Unit->currentIndex(), 0);
    type(calculator->Field(QStringLiteral("F")), QStringLiteral("0,5"));
    type(calculator->Field(QStringLiteral("q1")), QStringLiteral("2"));
    EXPECT_TRUE(calculator->ResultText().isEmpty()); // q₂ still missing: no result, no message
    EXPECT_TRUE(calculator->FieldMessage(QStringLiteral("q2")).isEmpty());
    type(calculator->Field(QStringLiteral("q2")), QStringLiteral("3"));
    // r = √(8,98755·10⁹ · 2·10⁻⁶ · 3·10⁻⁶ / 0,5) = √0,107851 = 0,32841 m
    EXPECT_EQ(calculator->ResultLabel()->accessibleName(), "Wynik");
    EXPECT_EQ(calculator->ResultText(), "r = 0,328 m = 328 mm");
    EXPECT_EQ(calculator->ResultLabel()->text(), calculator->ResultText());
    calculator->CopyResult();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "r = 0,328 m = 328 mm");

    // The constant overridden: k doubled gives r √2 times as long.
    type(calculator->Field(QStringLiteral("k")), QStringLiteral("1,797510e10"));
    EXPECT_EQ(calculator->ResultText(), "r = 0,464 m = 464 mm");
}

TEST_F(CalculatorWindowTest, SaysAtTheFieldWhatIsWrongAndEnterAsksForEveryField)
{
    CalculatorWindow *calculator = openCoulomb();
    ASSERT_TRUE(calculator);
    calculator->ChooseUnknown(QStringLiteral("r"));
    QLineEdit *force = calculator->Field(QStringLiteral("F"));
    struct Case
    {
        const char *typed;
        const char *message;
    };
    for (const Case &c : {Case {"abc", "Wpisz liczbę"}, Case {"2+3", "Wpisz liczbę"},
                          Case {"-1", "F musi być > 0"}, Case {"0", "F musi być > 0"}}) {
        type(force, QString::fromUtf8(c.typed));
        EXPECT_EQ(calculator->FieldMessage(QStringLiteral("F")), QString::fromUtf8(c.message))
            << c.typed;
        EXPECT_TRUE(calculator->ResultText().isEmpty()) << c.typed;
    }
    // The fields left empty say nothing while typing; Enter asks for each.
    EXPECT_TRUE(calculator->FieldMessage(QStringLiteral("q1")).isEmpty());
    type(force, QStringLiteral("1,6e-19"));
    EXPECT_TRUE(calculator->FieldMessage(QStringLiteral("F")).isEmpty());
    QTest::keyClick(force, Qt::Key_Return);
    EXPECT_EQ(calculator->FieldMessage(QStringLiteral("q1")), "Wpisz liczbę");
    EXPECT_EQ(calculator->FieldMessage(QStringLiteral("q2")), "Wpisz liczbę");
    EXPECT_TRUE(calculator->isVisible());
    // Esc closes it, and only it.
    QTest::keyClick(force, Qt::Key_Escape);
    EXPECT_FALSE(calculator->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CalculatorWindowTest, FollowsTheZoomBesideTheSheetAndOnTheScreen)
{
    CalculatorWindow *calculator = openCoulomb();
    ASSERT_TRUE(calculator);
    calculator->ChooseUnknown(QStringLiteral("r"));
    const QSize pictureAt100 =
        calculator->RearrangedPicture()->pixmap().deviceIndependentSize().toSize();
    // The size asked for: a platform without fonts (Qt for Windows offscreen) resolves none.
    const auto asked = [](const QFont &f) {
        return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
    };
    const qreal fontAt100 = asked(calculator->Field(QStringLiteral("F"))->font());
    window->SetScale(200);
    ASSERT_EQ(window->ScalePercent(), 200);
    EXPECT_DOUBLE_EQ(calculator->Scale(), 2.0);
    const QSize pictureAt200 =
        calculator->RearrangedPicture()->pixmap().deviceIndependentSize().toSize();
    EXPECT_NEAR(pictureAt200.width(), 2 * pictureAt100.width(), 2);
    EXPECT_GT(asked(calculator->Field(QStringLiteral("F"))->font()), fontAt100);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(calculator->geometry())) << calculator->geometry().width();
    // Beside the window, not over it, where the screen has room on one side of it.
    const auto besideWhereThereIsRoom = [&] {
        const QRect sheet = window->frameGeometry();
        const int room = std::max(screen.right() - sheet.right(), sheet.left() - screen.left());
        if (room >= calculator->width() + 16)
            EXPECT_FALSE(calculator->geometry().intersects(sheet));
    };
    besideWhereThereIsRoom();
    window->SetScale(100);
    EXPECT_TRUE(screen.contains(calculator->geometry()));
    besideWhereThereIsRoom();
}

// The sheet's menu opened at `at` of its viewport: its entries, and the one named `choose`
// chosen.
QStringList menuChoosing(QWidget *viewport, QPoint at, const QString &choose)
{
    QStringList texts;
    QTimer::singleShot(50, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                texts.append(action->text());
                if (action->text() == choose)
                    chosen = action;
            }
            if (chosen)
                chosen->trigger();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &event);
    return texts;
}

TEST_F(CalculatorWindowTest, TheSheetsMenuOffersItOverAComputableFormulaOnly)
{
    QWidget *viewport = window->Scena->viewport();
    const Formula *definition = showFormulaWithoutForm();
    ASSERT_TRUE(definition);
    const QRect overDefinition = window->Scena->PictureRect(definition->position);
    ASSERT_FALSE(overDefinition.isEmpty());
    EXPECT_FALSE(menuChoosing(viewport, overDefinition.center(), {}).contains("Oblicz…"));
    EXPECT_EQ(window->Calculator(), nullptr);

    topic = window->TheBook().TopicTitled(QStringLiteral("Elektrostatyka"));
    window->ShowSheet(topic, true);
    const Formula *coulomb = nullptr;
    for (const Formula &f : window->TheBook().Formulas(topic)) {
        if (f.heading == u"Prawo Coulomba" && f.hasComputable() && !coulomb)
            coulomb = &f;
    }
    ASSERT_TRUE(coulomb);
    // Nothing selected: the formula under the pointer is the one.
    const QRect overCoulomb = window->Scena->PictureRect(coulomb->position);
    const QStringList entries = menuChoosing(viewport, overCoulomb.center(), "Oblicz…");
    EXPECT_EQ(entries.mid(0, 3), QStringList({"Kopiuj", "Zaznacz wszystko", "Oblicz…"}));
    ASSERT_TRUE(window->Calculator());
    EXPECT_TRUE(window->Calculator()->isVisible());
    EXPECT_EQ(window->Calculator()->UnknownBox()->count(), 5);
}

TEST(CalculatorWindowNumeric, SaysWhenTheUnknownIsSolvedNumerically)
{
    // The lens equation with x left to a numeric solve: f = 10 cm, y = 15 cm give
    // 1/x = 1/10 − 1/15, x = 30 cm.
    ComputableFormula lens;
    lens.linearText = QStringLiteral("1/f = 1/x + 1/y");
    lens.quantities = {{"f", "f", "m", "!=0", {}, {}},
                       {"x", "x", "m", ">0", {}, {}},
                       {"y", "y", "m", "!=0", {}, {}}};
    lens.rearrangements = {{"x", "1/f - 1/x - 1/y", "1/f = 1/x + 1/y", {}, true}};
    Formula formula;
    formula.heading = QStringLiteral("Równanie soczewki");
    formula.quantities = {{"f", "ogniskowa", "m", {}},
                          {"x", "odległość przedmiotu", "m", {}},
                          {"y", "odległość obrazu", "m", {}}};
    CalculatorWindow calculator(nullptr);
    calculator.Open(formula, lens, {}, QRect(0, 0, 100, 100), 1);
    EXPECT_EQ(calculator.Unknown(), "x");
    EXPECT_TRUE(calculator.Condition()->text().contains("liczona numerycznie"));
    EXPECT_EQ(calculator.Field(QStringLiteral("f"))->accessibleName(), "f – ogniskowa");
    for (const char *name : {"f", "y"}) {
        QComboBox *unit = calculator.UnitBox(QString::fromLatin1(name));
        unit->setCurrentIndex(unit->findText(QStringLiteral("cm")));
    }
    calculator.Field(QStringLiteral("f"))->setText(QStringLiteral("10"));
    calculator.Field(QStringLiteral("y"))->setText(QStringLiteral("15"));
    calculator.Compute(true);
    EXPECT_EQ(calculator.ResultText(), "x = 0,300 m = 300 mm");
    EXPECT_TRUE(calculator.ResultLabel()->text().endsWith("(numerycznie)"));
}

TEST_F(CalculatorWindowTest, AFormulaWithoutAComputableFormOffersNothing)
{
    ASSERT_TRUE(showFormulaWithoutForm());
    ASSERT_TRUE(select({}, false));
    window->Scena->setFocus();
    QTest::keyClick(window->Scena, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(window->Calculator(), nullptr);
    ASSERT_TRUE(window->CalculateAction());
    EXPECT_EQ(window->CalculateAction()->text(), "Oblicz…");
    EXPECT_FALSE(window->actions().contains(window->CalculateAction()));
}

} // namespace
