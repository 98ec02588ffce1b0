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

// Gives each test a fresh main window on the sheet "Elektrostatyka". The helpers depend on `topic`
// naming the sheet being shown: select() searches the formulas of `topic` but sets the selection
// in the visible sheet, so whoever calls ShowSheet must update `topic` with it.
class CalculatorWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<TMenuGL>();
        window->ShowCentred();
        window->activateWindow();
        // The tests send keys and check the focus, which need an active window. A failure here
        // ends the set-up, and GoogleTest then skips the test's body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        topic = window->TheBook().TopicTitled(QStringLiteral("Elektrostatyka"));
        ASSERT_GE(topic, 0);
        window->ShowSheet(topic, true);
    }

    // Shows the sheet "Termodynamika", where T = t + 273,15 has no computable form (a
    // field's unit °C already adds the 273,15), and returns that formula.
    const Formula *showFormulaWithoutForm()
    {
        // `topic` stays on this sheet after the call, so a following select() searches here and a
        // test that wants another sheet must switch back itself.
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
        // The first match in the book's order wins. A formula takes up one character of the
        // sheet's text, so a selection of length 1 at its position covers exactly that formula.
        for (const Formula &f : window->TheBook().Formulas(topic)) {
            if ((heading.isEmpty() || f.heading == heading) && f.hasComputable() == computable) {
                window->Scena->SetSelStart(f.position);
                window->Scena->SetSelLength(1);
                return &f;
            }
        }
        return nullptr;
    }

    // Null when the formula is not found or the calculator does not show, so each caller asserts
    // the result before using it.
    CalculatorWindow *openCoulomb()
    {
        return open(QStringLiteral("Elektrostatyka"), QStringLiteral("Prawo Coulomba"));
    }

    // The calculator of the first computable formula under `heading` of the sheet `sheet`,
    // opened with Ctrl+K.
    CalculatorWindow *open(const QString &sheet, const QString &heading)
    {
        // The order matters: the sheet is shown first, then the formula selected in it, and the
        // key is sent last, because Ctrl+K acts on the selection.
        topic = window->TheBook().TopicTitled(sheet);
        window->ShowSheet(topic, true);
        if (!select(heading))
            return nullptr;
        window->Scena->setFocus();
        QTest::keyClick(window->Scena, Qt::Key_K, Qt::ControlModifier);
        // Asked for after the key press, since the window has no calculator until one is first
        // opened. A calculator that exists but is hidden counts as a failure too.
        CalculatorWindow *calculator = window->Calculator();
        return calculator && calculator->isVisible() ? calculator : nullptr;
    }

    // Sends the text key by key, so the calculator sees each intermediate state as it would from a
    // user: "0,5" passes through "0" and "0,". Clearing first keeps the old text from being
    // extended.
    static void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<TMenuGL> window;
    // -1 is no sheet; SetUp replaces it and checks that the title was found.
    int topic = -1;
};

// Checks the calculator's layout for one formula with r as the unknown: the choices offered, the
// rearranged formula, the constant filled in beforehand, and the path of the Tab key.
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
    // The list holds all five quantities in the order of the formula, which later tests use when
    // they step through it with the arrow keys.
    EXPECT_EQ(choices,
              QStringList({"F – siła oddziaływania ładunków", "k – stała elektrostatyczna",
                           "q₁ – pierwszy ładunek", "q₂ – drugi ładunek",
                           "r – odległość między ładunkami"}));

    // The unknown has no input field of its own, so choosing r takes its field away and leaves F,
    // k, q1 and q2.
    calculator->ChooseUnknown(QStringLiteral("r"));
    EXPECT_EQ(calculator->Field(QStringLiteral("r")), nullptr);
    EXPECT_EQ(calculator->RearrangedPicture()->accessibleName(), "r = √(|q₁|·|q₂|·k/F)");
    EXPECT_FALSE(calculator->RearrangedPicture()->pixmap().isNull());
    EXPECT_TRUE(calculator->Condition()->text().contains("r > 0"));
    // k from ε₀ of "Stałe fizyczne", at more figures than any input.
    QLineEdit *k = calculator->Field(QStringLiteral("k"));
    ASSERT_TRUE(k);
    // Compared by its beginning, as the field carries more figures than are written here.
    EXPECT_TRUE(k->text().startsWith("8,98755·10⁹")) << k->text().toStdString();

    // Tab: from the unknown through each field and its unit, in the formula's order.
    EXPECT_TRUE(calculator->UnitBox(QStringLiteral("q1"))->isEnabled());
    // Built from the units' enabled state, so the expected path adapts to which units offer a
    // choice. The check on q1 above makes sure that at least one unit box is among the stops.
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
    // Tab moves the focus within the active window, so the calculator has to take over from the
    // main window that SetUp activated.
    calculator->activateWindow();
    QApplication::setActiveWindow(calculator);
    ASSERT_TRUE(QTest::qWaitForWindowActive(calculator));
    unknown->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), unknown);
    // Starts at 1 because entry 0, the unknown's box, already has the focus. Each key goes to
    // whichever widget holds the focus now, so one wrong stop shifts those after it.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << i;
    }
}

// Follows one calculation through its whole life: units, typing, result, clipboard, another result
// unit, a changed constant, and a change of the unknown.
TEST_F(CalculatorWindowTest, SolvesForRFromMicrocoulombsAsTypedAndCopiesTheResult)
{
    CalculatorWindow *calculator = openCoulomb();
    ASSERT_TRUE(calculator);
    calculator->ChooseUnknown(QStringLiteral("r"));
    QComboBox *q1Unit = calculator->UnitBox(QStringLiteral("q1"));
    QComboBox *q2Unit = calculator->UnitBox(QStringLiteral("q2"));
    q1Unit->setCurrentIndex(q1Unit->findText(QStringLiteral("µC")));
    q2Unit->setCurrentIndex(q2Unit->findText(QStringLiteral("µC")));
    // findText gives -1 for a missing entry, which would leave the box without a unit and make the
    // figures below meaningless.
    ASSERT_GE(q1Unit->currentIndex(), 0);
    type(calculator->Field(QStringLiteral("F")), QStringLiteral("0,5"));
    type(calculator->Field(QStringLiteral("q1")), QStringLiteral("2"));
    EXPECT_TRUE(calculator->ResultText().isEmpty()); // q₂ still missing: no result, no message
    EXPECT_TRUE(calculator->FieldMessage(QStringLiteral("q2")).isEmpty());
    type(calculator->Field(QStringLiteral("q2")), QStringLiteral("3"));
    // r = √(8,98755·10⁹ · 2·10⁻⁶ · 3·10⁻⁶ / 0,5) = √0,107851 = 0,32841 m
    EXPECT_EQ(calculator->ResultLabel()->accessibleName(), "Wynik");
    // The result is given to three figures, first in the quantity's own unit and then in a second
    // one: 0,32841 m becomes 0,328 m and 32,8 cm.
    EXPECT_EQ(calculator->ResultText(), "r = 0,328 m = 32,8 cm");
    EXPECT_EQ(calculator->ResultLabel()->text(), calculator->ResultText());
    calculator->CopyResult();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "r = 0,328 m = 32,8 cm");

    // The result's unit chosen beside it, from those that fit r: the quantity's own first.
    QComboBox *resultUnit = calculator->ResultUnitBox();
    EXPECT_EQ(resultUnit->accessibleName(), "Jednostka wyniku");
    EXPECT_EQ(resultUnit->itemText(0), "m");
    resultUnit->setCurrentIndex(resultUnit->findText(QStringLiteral("mm")));
    EXPECT_EQ(calculator->ResultText(), "r = 0,328 m = 328 mm");
    // Back to metres, the quantity's own unit. The second figure is then in centimetres again, as
    // the next result shows.
    resultUnit->setCurrentIndex(0);

    // The constant overridden: k doubled gives r √2 times as long.
    type(calculator->Field(QStringLiteral("k")), QStringLiteral("1,797510e10"));
    // 0,32841 · √2 = 0,46444, which rounds to 0,464 m. The text typed for k also shows that a
    // constant's field can be edited and takes the e notation.
    EXPECT_EQ(calculator->ResultText(), "r = 0,464 m = 46,4 cm");

    // Another unknown keeps what was typed, with its unit.
    QComboBox *unknown = calculator->UnknownBox();
    unknown->setFocus();
    QTest::keyClick(unknown, Qt::Key_Up); // from r to q₂
    ASSERT_EQ(calculator->Unknown(), "q2");
    // Changing the unknown swaps r's field for q2's, while F, q1 and k go on being inputs and must
    // keep their text, the changed constant included.
    EXPECT_EQ(calculator->Field(QStringLiteral("F"))->text(), "0,5");
    EXPECT_EQ(calculator->Field(QStringLiteral("q1"))->text(), "2");
    EXPECT_EQ(calculator->UnitBox(QStringLiteral("q1"))->currentText(), "µC");
    EXPECT_EQ(calculator->Field(QStringLiteral("k"))->text(), "1,797510e10");
}

// Both cases have valid input in every field, so the message belongs to the result and not to a
// field.
TEST_F(CalculatorWindowTest, SaysAtTheResultWhyThereIsNoPhysicalAnswer)
{
    // One formula, found by sheet and heading, the quantity to solve for, the texts to type by
    // field name, and the expected message.
    struct Case
    {
        const char *sheet;
        const char *heading;
        const char *unknown;
        std::vector<std::pair<const char *, const char *>> typed;
        const char *message;
    } cases[] = {
        // From glass into air at 50° (angles start in degrees): total internal reflection.
        {"Optyka",
         "Prawo załamania światła",
         "beta",
         {{"alpha", "50"}, {"n1", "1,5"}, {"n2", "1"}},
         "Brak rozwiązania: sin β wyszłoby > 1"},
        // The object in the focus.
        {"Optyka",
         "Równanie soczewki i zwierciadła",
         "y",
         {{"f", "0,2"}, {"x", "0,2"}},
         "Brak rozwiązania: y wyszłoby nieskończenie duże (dzielenie przez zero)"},
    };
    // Both cases use the same main window. In the first, sin β = 1,5 · sin 50° / 1 = 1,149, beyond
    // the range of a sine. In the second, 1/y = 1/0,2 − 1/0,2 = 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        CalculatorWindow *calculator =
            open(QString::fromUtf8(c.sheet), QString::fromUtf8(c.heading));
        ASSERT_TRUE(calculator);
        calculator->ChooseUnknown(QString::fromUtf8(c.unknown));
        for (const auto &[name, text] : c.typed)
            type(calculator->Field(QString::fromUtf8(name)), QString::fromUtf8(text));
        // As typed, without Enter.
        EXPECT_EQ(calculator->ResultLabel()->text().toStdString(), c.message);
        // The reason is also the label's accessible description, so a screen reader gets it as
        // well as the eye.
        EXPECT_EQ(calculator->ResultLabel()->accessibleDescription().toStdString(), c.message);
        // ResultText holds answers and not messages: it stays empty although the label shows the
        // reason.
        EXPECT_TRUE(calculator->ResultText().isEmpty());
    }
}

// Checks which unknown a formula opens with when the test chooses none, and that angle fields
// start in degrees.
TEST_F(CalculatorWindowTest, OpensOnWhatTheFormulaGivesWithAnglesInDegrees)
{
    // "hf = W + Eₖ,ₘₐₓ": not Planck's h first.
    CalculatorWindow *calculator =
        open(QStringLiteral("Fizyka współczesna"), QStringLiteral("Zjawisko fotoelektryczne"));
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->Unknown(), "f");
    // h has a field, so it is treated as a known value while f is the one solved for.
    EXPECT_TRUE(calculator->Field(QStringLiteral("h")));
    calculator = open(QStringLiteral("Optyka"), QStringLiteral("Prawo załamania światła"));
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->Unknown(), "alpha");
    EXPECT_EQ(calculator->UnitBox(QStringLiteral("beta"))->currentText(), "°");
    // 1 = n₂·sin 30° / … : from air (n₁ = 1) into glass (n₂ = 1,5) at β = 19,47°, α = 30°.
    type(calculator->Field(QStringLiteral("beta")), QStringLiteral("19,47"));
    type(calculator->Field(QStringLiteral("n1")), QStringLiteral("1"));
    type(calculator->Field(QStringLiteral("n2")), QStringLiteral("1,5"));
    // sin α = 1,5 · sin 19,47° / 1 = 0,500, so α = 30,0° or 0,524 rad. The radian figure stands
    // first as the quantity's own unit, although the input was in degrees.
    EXPECT_EQ(calculator->ResultText(), "α = 0,524 rad = 30,0°");
}

// Separates two kinds of message: a wrong entry is reported while typing, a missing one when Enter
// is pressed.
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
    // "2+3" is refused like "abc", as a field takes a number and not an expression. 0 fails as
    // well as -1, because the condition on F is strict.
    for (const Case &c : {Case {"abc", "Wpisz liczbę"}, Case {"2+3", "Wpisz liczbę"},
                          Case {"-1", "F musi być > 0"}, Case {"0", "F musi być > 0"}}) {
        type(force, QString::fromUtf8(c.typed));
        EXPECT_EQ(calculator->FieldMessage(QStringLiteral("F")), QString::fromUtf8(c.message))
            << c.typed;
        EXPECT_TRUE(calculator->ResultText().isEmpty()) << c.typed;
    }
    // The fields left empty say nothing while typing; Enter asks for each.
    EXPECT_TRUE(calculator->FieldMessage(QStringLiteral("q1")).isEmpty());
    // A very small but positive value passes, and the message left by the last wrong entry
    // disappears.
    type(force, QStringLiteral("1,6e-19"));
    EXPECT_TRUE(calculator->FieldMessage(QStringLiteral("F")).isEmpty());
    QTest::keyClick(force, Qt::Key_Return);
    EXPECT_EQ(calculator->FieldMessage(QStringLiteral("q1")), "Wpisz liczbę");
    EXPECT_EQ(calculator->FieldMessage(QStringLiteral("q2")), "Wpisz liczbę");
    // Enter must not close the calculator as it might a dialog with a default button.
    EXPECT_TRUE(calculator->isVisible());
    // Esc closes it, and only it.
    QTest::keyClick(force, Qt::Key_Escape);
    EXPECT_FALSE(calculator->isVisible());
    EXPECT_TRUE(window->isVisible());
}

// Compares the calculator at 100 % and 200 %, then checks its place relative to the main window
// and the screen at both zooms.
TEST_F(CalculatorWindowTest, FollowsTheZoomBesideTheSheetAndOnTheScreen)
{
    CalculatorWindow *calculator = openCoulomb();
    ASSERT_TRUE(calculator);
    calculator->ChooseUnknown(QStringLiteral("r"));
    // The device-independent size leaves out the screen's pixel ratio, so what is compared is the
    // size as laid out.
    const QSize pictureAt100 =
        calculator->RearrangedPicture()->pixmap().deviceIndependentSize().toSize();
    // The size asked for: a platform without fonts (Qt for Windows offscreen) resolves none.
    const auto asked = [](const QFont &f) {
        // A font set in points reports a pixel size of -1, and then the point size is used. The
        // two measurements are comparable as long as the font is set the same way both times.
        return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
    };
    const qreal fontAt100 = asked(calculator->Field(QStringLiteral("F"))->font());
    window->SetScale(200);
    // Asserted because the checks below assume that the full 200 % was reached, which needs a
    // screen large enough for the window.
    ASSERT_EQ(window->ScalePercent(), 200);
    EXPECT_DOUBLE_EQ(calculator->Scale(), 2.0);
    const QSize pictureAt200 =
        calculator->RearrangedPicture()->pixmap().deviceIndependentSize().toSize();
    // Both sizes are rounded to whole pixels, so doubling the smaller one can miss by a pixel or
    // two: 100,4 rounds to 100 and doubles to 200, while 200,8 rounds to 201.
    EXPECT_NEAR(pictureAt200.width(), 2 * pictureAt100.width(), 2);
    EXPECT_GT(asked(calculator->Field(QStringLiteral("F"))->font()), fontAt100);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(calculator->geometry())) << calculator->geometry().width();
    // Beside the window, not over it, where the screen has room on one side of it.
    const auto besideWhereThereIsRoom = [&] {
        const QRect sheet = window->frameGeometry();
        // The wider of the free strips right and left of the window. With a calculator 400 wide it
        // has to measure 416 or more before an overlap counts as a failure; on a narrower screen
        // overlapping is accepted.
        const int room = std::max(screen.right() - sheet.right(), sheet.left() - screen.left());
        if (room >= calculator->width() + 16)
            EXPECT_FALSE(calculator->geometry().intersects(sheet));
    };
    besideWhereThereIsRoom();
    // Going back to 100 % resizes both windows again, so the placement is checked a second time.
    window->SetScale(100);
    EXPECT_TRUE(screen.contains(calculator->geometry()));
    besideWhereThereIsRoom();
}

// The sheet's menu opened at `at` of its viewport: its entries, and the one named `choose`
// chosen.
QStringList menuChoosing(QWidget *viewport, QPoint at, const QString &choose)
{
    QStringList texts;
    // Armed before the event is sent, because an open menu holds up sendEvent and nothing after it
    // would run. The lambda works while the menu is up and fills `texts`, which is returned once
    // the menu has closed.
    QTimer::singleShot(50, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                texts.append(action->text());
                if (action->text() == choose)
                    chosen = action;
            }
            // Triggered after the loop, so the list of texts is complete before the chosen command
            // can change anything.
            if (chosen)
                chosen->trigger();
            // Lets the waiting sendEvent return, whether or not an entry was chosen.
            menu->close();
        }
    });
    // Needs the same point twice, in the viewport's coordinates and in the screen's, the latter
    // being where a menu is placed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &event);
    return texts;
}

// Opens the menu over one formula of each kind, with the pointer alone deciding which formula is
// meant.
TEST_F(CalculatorWindowTest, TheSheetsMenuOffersItOverAComputableFormulaOnly)
{
    QWidget *viewport = window->Scena->viewport();
    const Formula *definition = showFormulaWithoutForm();
    ASSERT_TRUE(definition);
    // In the viewport's coordinates, as its centre is passed on as the menu's point. An empty
    // rectangle would put the pointer over no formula, and the missing entry would prove nothing.
    const QRect overDefinition = window->Scena->PictureRect(definition->position);
    ASSERT_FALSE(overDefinition.isEmpty());
    EXPECT_FALSE(menuChoosing(viewport, overDefinition.center(), {}).contains("Oblicz…"));
    // Opening the menu and closing it again must not create a calculator.
    EXPECT_EQ(window->Calculator(), nullptr);

    // showFormulaWithoutForm() left "Termodynamika" on display, so the sheet is changed back
    // before its formulas are searched.
    topic = window->TheBook().TopicTitled(QStringLiteral("Elektrostatyka"));
    window->ShowSheet(topic, true);
    const Formula *coulomb = nullptr;
    for (const Formula &f : window->TheBook().Formulas(topic)) {
        // The last condition keeps the first match, the same formula that select() would find
        // under this heading.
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
    // Five entries, F, k, q₁, q₂ and r, show that the calculator opened on the formula under the
    // pointer.
    EXPECT_EQ(window->Calculator()->UnknownBox()->count(), 5);
}

// Uses a calculator without a main window and a formula made by hand, so the test does not depend
// on the book having a numerically solved formula.
TEST(CalculatorWindowNumeric, SaysWhenTheUnknownIsSolvedNumerically)
{
    // The lens equation with x left to a numeric solve: f = 10 cm, y = 15 cm give
    // 1/x = 1/10 − 1/15, x = 30 cm.
    ComputableFormula lens;
    lens.linearText = QStringLiteral("1/f = 1/x + 1/y");
    lens.quantities = {{"f", "f", "m", "!=0", {}, {}},
                       {"x", "x", "m", ">0", {}, {}},
                       {"y", "y", "m", "!=0", {}, {}}};
    // The final true marks a numeric solve. The expression is then not a value for x but a
    // difference that is zero at the answer: with f = 0,1, x = 0,3 and y = 0,15 it is 10 − 3,333 −
    // 6,667 = 0.
    lens.rearrangements = {{"x", "1/f - 1/x - 1/y", "1/f = 1/x + 1/y", {}, true}};
    Formula formula;
    formula.heading = QStringLiteral("Równanie soczewki");
    formula.quantities = {{"f", "ogniskowa", "m", {}},
                          {"x", "odległość przedmiotu", "m", {}},
                          {"y", "odległość obrazu", "m", {}}};
    CalculatorWindow calculator(nullptr);
    calculator.Open(formula, lens, {}, QRect(0, 0, 100, 100), 1);
    // x is the one quantity with a rearrangement, so it is the unknown from the start.
    EXPECT_EQ(calculator.Unknown(), "x");
    // Said without claiming there is no closed form: two admissible roots are reason enough.
    EXPECT_TRUE(calculator.Condition()->text().startsWith("x liczona numerycznie"));
    EXPECT_FALSE(calculator.Condition()->text().contains("postaci jawnej"));
    EXPECT_EQ(calculator.Field(QStringLiteral("f"))->accessibleName(), "f – ogniskowa");
    for (const char *name : {"f", "y"}) {
        QComboBox *unit = calculator.UnitBox(QString::fromLatin1(name));
        unit->setCurrentIndex(unit->findText(QStringLiteral("cm")));
    }
    calculator.Field(QStringLiteral("f"))->setText(QStringLiteral("10"));
    calculator.Field(QStringLiteral("y"))->setText(QStringLiteral("15"));
    // The texts were set directly and not typed, so the test asks for the calculation itself.
    calculator.Compute(true);
    EXPECT_EQ(calculator.ResultText(), "x = 0,300 m = 30,0 cm");
    EXPECT_TRUE(calculator.ResultLabel()->text().endsWith("(numerycznie)"));
}

// Opens two formulas one after the other in the same calculator to see which typed values survive
// the change.
TEST(CalculatorWindowValues, CarriesOnlyAChangedConstantIntoAnotherFormula)
{
    // Two formulas that share the symbol R for different things, and the constant g.
    const auto quantity = [](const char *name, const char *unit, const char *constant = "") {
        // Name and displayed symbol are the same here. The last text names an entry of the
        // constants table, and an empty one makes the quantity an ordinary input.
        return ComputableQuantity {QString::fromUtf8(name),     QString::fromUtf8(name),
                                   QString::fromUtf8(unit),     ">0",
                                   QString::fromUtf8(constant), {}};
    };
    ComputableFormula parallel;
    parallel.heading = QStringLiteral("Połączenie równoległe");
    parallel.linearText = QStringLiteral("R = R1·R2/(R1 + R2)");
    parallel.quantities = {quantity("R", "Ω"), quantity("R1", "Ω"), quantity("R2", "Ω"),
                           quantity("g", "m/s²", "Normalne przyspieszenie ziemskie")};
    parallel.rearrangements = {{"R", "R1*R2/(R1 + R2)", "R = R1·R2/(R1 + R2)", {}, false}};
    // Starts as a copy, then replaces the heading, the text, the quantities and the
    // rearrangements, so the two formulas have in common just the symbol R and the constant g.
    ComputableFormula cell = parallel;
    cell.heading = QStringLiteral("Prawo Ohma dla obwodu");
    cell.linearText = QStringLiteral("I = E/(R + r)");
    cell.quantities = {quantity("I", "A"), quantity("E", "V"), quantity("R", "Ω"),
                       quantity("r", "Ω"),
                       quantity("g", "m/s²", "Normalne przyspieszenie ziemskie")};
    cell.rearrangements = {{"I", "E/(R + r)", "I = E/(R + r)", {}, false}};
    const ConstantValues constants {{QStringLiteral("Normalne przyspieszenie ziemskie"), 9.80665}};

    CalculatorWindow calculator(nullptr);
    calculator.Open({}, parallel, constants, QRect(0, 0, 100, 100), 1);
    calculator.ChooseUnknown(QStringLiteral("R"));
    calculator.Field(QStringLiteral("R1"))->setText(QStringLiteral("6"));
    // Overrides the 9,80665 from the table, which makes g a changed constant.
    calculator.Field(QStringLiteral("g"))->setText(QStringLiteral("1,62"));
    // The same formula again keeps what was typed.
    calculator.Open({}, parallel, constants, QRect(0, 0, 100, 100), 1);
    EXPECT_EQ(calculator.Field(QStringLiteral("R1"))->text(), "6");
    calculator.ChooseUnknown(QStringLiteral("R"));
    calculator.Field(QStringLiteral("R1"))->setText(QStringLiteral("6"));
    calculator.Open({}, cell, constants, QRect(0, 0, 100, 100), 1);
    ASSERT_EQ(calculator.Unknown(), "I");
    // Sharing a symbol is not enough to carry a value over: R was the parallel circuit's unknown
    // and is an ordinary input here, so it starts empty.
    EXPECT_TRUE(calculator.Field(QStringLiteral("R"))->text().isEmpty());
    EXPECT_TRUE(calculator.Field(QStringLiteral("r"))->text().isEmpty());
    // The Moon's g goes along, and says where it came from.
    EXPECT_EQ(calculator.Field(QStringLiteral("g"))->text(), "1,62");
    // The tool tip still gives the table's value, so the user can see that 1,62 differs from it.
    EXPECT_TRUE(calculator.Field(QStringLiteral("g"))->toolTip().contains("9,80665"));
}

// Here the internal name and the written symbol differ, RZ against R_Z, and the descriptions are
// listed under the written form.
TEST(CalculatorWindowLabels, WritesASubscriptAsTheSheetDoes)
{
    ComputableFormula field;
    field.heading = QStringLiteral("Natężenie pola na wysokości h");
    field.linearText = QStringLiteral("γₕ = GM_Z/(R_Z + h)²");
    field.quantities = {{"gh", "γₕ", "N/kg", ">0", {}, {}},
                        {"MZ", "M_Z", "kg", ">0", {}, {}},
                        {"RZ", "R_Z", "m", ">0", {}, {}},
                        {"h", "h", "m", ">=0", {}, {}}};
    field.rearrangements = {{"gh", "6.674e-11*MZ/(RZ + h)^2", "γₕ = G·M_Z/(R_Z + h)²", {}, false},
                            {"MZ", "gh*(RZ + h)^2/6.674e-11", "M_Z = γₕ·(R_Z + h)²/G", {}, false}};
    Formula formula;
    formula.quantities = {{"M_Z", "masa Ziemi", "kg", {}}, {"R_Z", "promień Ziemi", "m", {}}};
    CalculatorWindow calculator(nullptr);
    calculator.Open(formula, field, {}, QRect(0, 0, 100, 100), 1);
    EXPECT_EQ(calculator.Field(QStringLiteral("RZ"))->accessibleName(), "RZ – promień Ziemi");
    // The visible label is found through its buddy, the field it is tied to, as the calculator
    // gives no direct access to it.
    QLabel *label = nullptr;
    for (QLabel *l : calculator.findChildren<QLabel *>())
        if (l->buddy() == calculator.Field(QStringLiteral("RZ")))
            label = l;
    ASSERT_TRUE(label);
    // The underscore becomes a real subscript in the rich text, while the accessible name above is
    // plain text and simply drops it.
    EXPECT_EQ(label->text(), "R<sub>Z</sub> – promień Ziemi");
    for (int i = 0; i < calculator.UnknownBox()->count(); ++i)
        EXPECT_FALSE(calculator.UnknownBox()->itemText(i).contains(u'_'));
    calculator.ChooseUnknown(QStringLiteral("MZ"));
    calculator.Field(QStringLiteral("gh"))->setText(QStringLiteral("9,82"));
    calculator.Field(QStringLiteral("RZ"))->setText(QStringLiteral("6371"));
    calculator.UnitBox(QStringLiteral("RZ"))
        ->setCurrentIndex(calculator.UnitBox(QStringLiteral("RZ"))->findText(QStringLiteral("km")));
    // Zero is allowed for h because its condition is >=0; the other quantities demand >0.
    calculator.Field(QStringLiteral("h"))->setText(QStringLiteral("0"));
    calculator.Compute(true);
    // With 6371 km taken as 6,371·10⁶ m: 9,82 · (6,371·10⁶)² / 6,674·10⁻¹¹ = 5,97·10²⁴ kg.
    EXPECT_TRUE(calculator.ResultText().startsWith("MZ = 5,97·10²⁴ kg"))
        << calculator.ResultText().toStdString();
    EXPECT_FALSE(calculator.RearrangedPicture()->accessibleName().contains(u'_'));
}

// Covers the keyboard's side of what the menu test checks with the pointer.
TEST_F(CalculatorWindowTest, AFormulaWithoutAComputableFormOffersNothing)
{
    ASSERT_TRUE(showFormulaWithoutForm());
    // Selects the first formula without a computable form on the sheet just shown, which need not
    // be the one that the line above found.
    ASSERT_TRUE(select({}, false));
    window->Scena->setFocus();
    QTest::keyClick(window->Scena, Qt::Key_K, Qt::ControlModifier);
    // Still null, so the key press did not even create a hidden calculator.
    EXPECT_EQ(window->Calculator(), nullptr);
    ASSERT_TRUE(window->CalculateAction());
    EXPECT_EQ(window->CalculateAction()->text(), "Oblicz…");
    // The action exists but is not among the window's own, whose texts make up the window's part
    // of the context menu.
    EXPECT_FALSE(window->actions().contains(window->CalculateAction()));
}

} // namespace
