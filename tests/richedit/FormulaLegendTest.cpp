// A formula's legend in the sheet view: F2, the pointer resting on the formula, the context
// menu's "Objaśnienia", Esc and moving away; its place on the screen and its font at the zoom;
// the copy's HTML; and the formula's description for a screen reader.

#include "platform/richview/FormulaLegend.h"

#include "platform/richview/RichTextView.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QHelpEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests load one RTF sheet with two pictures into a real, active RichTextView and ask it for
// the legend by key, pointer, menu or direct call. pngBytes and legendSheet build that sheet, and
// the fixture's SetUp loads it and notes where each picture stands in the text. A test then
// compares the view's legend with CoulombLegend, or checks that it has gone. The same legend is
// also followed into the copied HTML and the accessible description.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A heading over a formula with three quantities, one of them a constant, then a picture
// without any, then text enough to scroll.
QByteArray legendSheet()
{
    // In wzQuantities \line parts the quantities and \tab the four fields of each: symbol, name,
    // unit and the constant's name, left empty for F and q₁. Sizes are in twips, 15 to a pixel at
    // 96 dpi, so 1200 by 360 matches the 80 by 24 PNG. The second picture has a description but no
    // quantities.
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1250 {\\b Prawo Coulomba}\\par "
        "{\\*\\shppict{\\pict\\pngblip\\picwgoal1200\\pichgoal360"
        "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv F = k\\'b7q\\u8321?/r\\u178?}}"
        "{\\sp{\\sn wzQuantities}{\\sv F\\tab si\\'b3a\\tab N\\tab \\line "
        "k\\tab sta\\'b3a elektrostatyczna\\tab N\\'b7m\\u178?/C\\u178?\\tab "
        "Sta\\'b3a elektrostatyczna\\line "
        "q\\u8321?\\tab \\'b3adunek\\tab C\\tab \\line "
        "\\u949?\\u8320?\\tab przenikalno\\'9c\\'e6\\tab F/m\\tab Przenikalno\\'9c\\'e6 "
        "elektryczna pr\\'f3\\'bfni}}}" +
        pngBytes(80, 24).toHex() +
        "}}\\par "
        "{\\*\\shppict{\\pict\\pngblip\\picwgoal600\\pichgoal360{\\*\\picprop{\\sp{\\sn "
        "wzDescription}{\\sv x}}}" +
        pngBytes(40, 24).toHex() + "}}\\par ";
    for (int i = 0; i < 40; ++i)
        rtf += "Akapit " + QByteArray::number(i) + "\\par ";
    return rtf + "}";
}

// In the order of the sheet's quantities. The constant's own name is added only where it says
// more: for k it differs from the quantity's name in its capital alone, for ε₀ it is longer.
const QStringList CoulombLegend {
    QStringLiteral("F – siła [N]"),
    QStringLiteral("k – stała elektrostatyczna [N·m²/C²] (Stałe fizyczne)"),
    QStringLiteral("q₁ – ładunek [C]"),
    QStringLiteral("ε₀ – przenikalność [F/m] (Stałe fizyczne: Przenikalność elektryczna próżni)"),
};

// A fresh view for each test, with the sheet loaded and the window active. A fatal failure in
// SetUp keeps the test's body from running with positions of -1.
class Legend : public testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray bytes = legendSheet();
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        view.Lines().LoadFromStream(stream);
        view.resize(284, 172);
        view.show();
        view.activateWindow();
        // Key presses and the focus check need the window active, not merely visible.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        const QString text = view.Text();
        // A picture is one U+FFFC in the text, so its index there serves as its position for
        // selecting, for PictureRect and for the legend.
        formula = int(text.indexOf(QChar::ObjectReplacementCharacter));
        plain = int(text.indexOf(QChar::ObjectReplacementCharacter, formula + 1));
        ASSERT_GE(formula, 0);
        ASSERT_GT(plain, formula);
    }
    void select(int position)
    {
        view.SetSelStart(position);
        view.SetSelLength(1);
    }
    // In the viewport's coordinates, so mouse events go to the viewport and not to the view.
    QPoint centreOf(int position) { return view.PictureRect(position).center(); }
    bool shown() const { return view.Legend()->isVisible(); }

    RichTextView view;
    int formula = -1;
    int plain = -1;
};

TEST_F(Legend, OneLinePerQuantityAConstantSaysWhereItStands)
{
    EXPECT_EQ(view.LegendOf(formula), CoulombLegend);
    EXPECT_TRUE(view.LegendOf(plain).isEmpty()) << "a picture without quantities has none";
    EXPECT_TRUE(view.LegendOf(0).isEmpty()) << "nor has text";
}

TEST_F(Legend, F2ShowsTheSelectedFormulasLegendBesideItAndEscClosesIt)
{
    select(formula);
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_TRUE(shown());
    EXPECT_EQ(view.LegendShown(), formula);
    EXPECT_EQ(view.Legend()->Lines(), CoulombLegend);
    // Beside the formula, below it, without covering it; on the screen.
    const QRect picture(view.viewport()->mapToGlobal(view.PictureRect(formula).topLeft()),
                        view.PictureRect(formula).size());
    const QRect legend = view.Legend()->geometry();
    EXPECT_FALSE(legend.intersects(picture));
    EXPECT_GE(legend.top(), picture.bottom());
    EXPECT_TRUE(view.screen()->availableGeometry().contains(legend));
    EXPECT_TRUE(view.hasFocus()) << "the legend takes no focus";

    // Esc is the legend's while it is shown, not the window's.
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // Qt asks with ShortcutOverride before it tries shortcuts; accepting it makes Esc arrive as an
    // ordinary key press, which then closes the legend.
    QCoreApplication::sendEvent(&view, &overrideEvent);
    EXPECT_TRUE(overrideEvent.isAccepted());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(shown());
    QKeyEvent again(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // A new event counts as accepted, so it is cleared first; otherwise the check below could not
    // see that the view left it alone.
    again.ignore();
    QCoreApplication::sendEvent(&view, &again);
    EXPECT_FALSE(again.isAccepted()) << "with the legend closed Esc goes on to the window";
}

TEST_F(Legend, F2WithNothingSelectedExplainsTheFirstFormulaInSight)
{
    QTest::keyClick(&view, Qt::Key_F2);
    EXPECT_EQ(view.LegendShown(), formula);
    // Text selected, scrolled off every formula: nothing to explain.
    view.HideLegend();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.SetSelStart(int(view.Text().size()) - 3);
    QTest::keyClick(&view, Qt::Key_F2);
    EXPECT_FALSE(shown());
}

TEST_F(Legend, RestingThePointerOnAFormulaShowsItAndMovingAwayHidesIt)
{
    QHelpEvent hover(QEvent::ToolTip, centreOf(formula),
                     view.viewport()->mapToGlobal(centreOf(formula)));
    // Sent directly, as Qt does once the pointer has rested, so the test need not wait out the
    // tooltip delay.
    QCoreApplication::sendEvent(view.viewport(), &hover);
    ASSERT_TRUE(shown());
    EXPECT_EQ(view.LegendShown(), formula);
    // Along the formula it stays; off it, it goes.
    QTest::mouseMove(view.viewport(), centreOf(formula) + QPoint(1, 0));
    EXPECT_TRUE(shown());
    QTest::mouseMove(view.viewport(),
                     QPoint(view.viewport()->width() - 5, view.viewport()->height() - 5));
    EXPECT_FALSE(shown());

    // Over the picture without quantities, none.
    QHelpEvent other(QEvent::ToolTip, centreOf(plain),
                     view.viewport()->mapToGlobal(centreOf(plain)));
    QCoreApplication::sendEvent(view.viewport(), &other);
    EXPECT_FALSE(shown());
}

TEST_F(Legend, ScrollingOrAnotherSheetTakesItAway)
{
    ASSERT_TRUE(view.ShowLegend(formula));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 20);
    EXPECT_FALSE(shown());
    // Back to the top, so the formula is in sight again before its legend is opened a second time.
    view.verticalScrollBar()->setValue(0);
    ASSERT_TRUE(view.ShowLegend(formula));
    // Clearing removes the formula itself, so its position is no longer valid and the legend must
    // not outlive it.
    view.Lines().Clear();
    EXPECT_FALSE(shown());
}

TEST_F(Legend, FollowsTheZoomAndStaysOnTheScreen)
{
    ASSERT_TRUE(view.ShowLegend(formula));
    const QSize atOne = view.Legend()->size();
    QFont larger = view.font();
    larger.setPixelSize(22);
    view.setFont(larger);
    // Font and zoom are set apart: the legend must take the view's 22 pixels as they are, not 44
    // by applying the zoom once more.
    view.SetZoom(2);
    ASSERT_TRUE(view.ShowLegend(formula));
    EXPECT_EQ(view.Legend()->font().pixelSize(), 22);
    EXPECT_GT(view.Legend()->height(), atOne.height() * 3 / 2);

    // Near the screen's bottom right the legend goes above the formula, still on the screen.
    const QRect screen = view.screen()->availableGeometry();
    // The window hangs 60 pixels over the right edge and touches the bottom, so a legend placed
    // simply below the formula may not fit.
    view.move(screen.right() - view.width() + 60, screen.bottom() - view.height());
    // Lets the window system carry out the move before the formula's place on the screen is read.
    QTest::qWait(20);
    ASSERT_TRUE(view.ShowLegend(formula));
    EXPECT_TRUE(screen.contains(view.Legend()->geometry()));
}

TEST_F(Legend, TheContextMenuOffersObjasnieniaForAFormulaWithALegend)
{
    // The list is fetched anew on each call, because the actions offered depend on what is
    // selected at that moment.
    const auto texts = [this] {
        QStringList found;
        for (const QAction *action : view.EditActions())
            found.append(action->text());
        return found;
    };
    EXPECT_FALSE(texts().contains(QStringLiteral("Objaśnienia")));
    // A right press on the formula selects it, so the menu means it.
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, centreOf(formula));
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, centreOf(formula));
    EXPECT_EQ(view.SelectedPicture(), formula);
    ASSERT_TRUE(texts().contains(QStringLiteral("Objaśnienia")));
    for (QAction *action : view.EditActions()) {
        if (action->text() == QStringLiteral("Objaśnienia"))
            action->trigger();
    }
    EXPECT_EQ(view.LegendShown(), formula);
    select(plain);
    EXPECT_FALSE(texts().contains(QStringLiteral("Objaśnienia")));
}

TEST_F(Legend, CopyingTheFormulaAddsItsLegendToTheHtmlOnly)
{
    select(formula);
    view.copy();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The plain text stays the linear formula alone; the legend belongs to the HTML.
    EXPECT_EQ(mime->text(), QStringLiteral("F = k·q₁/r²"));
    const QString html = mime->html();
    const qsizetype picture = html.indexOf(QStringLiteral("<img"));
    const qsizetype table = html.indexOf(QStringLiteral("<table"));
    ASSERT_GE(picture, 0);
    // indexOf gives -1 for a missing tag, so being greater than the picture's index also proves
    // that the table is there.
    ASSERT_GT(table, picture) << "the legend under the picture";
    for (const char *cell : {"ładunek", "[N·m²/C²]", "q₁"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(cell))) << cell;

    select(plain);
    view.copy();
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->html().contains(QStringLiteral("<table")));
}

// The search marks a formula it found by its legend as it marks text; the picture would hide
// the highlight's background, so a frame in its colour goes round it.
TEST_F(Legend, AHighlightedFormulaIsFramedInTheHighlightsColour)
{
    const QColor mark(255, 230, 80);
    const auto markPixels = [&] {
        const QImage shown = view.viewport()->grab().toImage();
        const QRect place = view.PictureRect(formula);
        int found = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                found += shown.pixelColor(x, y) == mark;
        return found;
    };
    // None before the highlight, so the pixels counted later come from the frame and not from the
    // picture or the page.
    EXPECT_EQ(markPixels(), 0);
    QTextEdit::ExtraSelection highlight;
    highlight.cursor = QTextCursor(view.document());
    highlight.cursor.setPosition(formula);
    // From the formula to the next position selects exactly its one character.
    highlight.cursor.setPosition(formula + 1, QTextCursor::KeepAnchor);
    highlight.format.setBackground(mark);
    view.setExtraSelections({highlight});
    const QRect place = view.PictureRect(formula);
    // The bound asks for a frame thicker than one pixel: on 80 by 24 it is 208, where a one-pixel
    // frame inside the rectangle has 204 pixels and a two-pixel frame 400.
    EXPECT_GE(markPixels(), 2 * (place.width() + place.height()));
}

TEST_F(Legend, AScreenReaderHearsTheLegendAsTheFormulasDescription)
{
    QAccessibleInterface *sheet = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(sheet, nullptr);
    // The two pictures are the children; headings and paragraphs are not among them.
    ASSERT_EQ(sheet->childCount(), 2);
    QAccessibleInterface *coulomb = sheet->child(0);
    ASSERT_NE(coulomb, nullptr);
    EXPECT_EQ(coulomb->role(), QAccessible::Graphic);
    EXPECT_EQ(coulomb->text(QAccessible::Name), QStringLiteral("F = k·q₁/r²"));
    EXPECT_EQ(coulomb->text(QAccessible::Description), CoulombLegend.join(QLatin1Char('\n')));
    EXPECT_EQ(coulomb->parent(), sheet);
    EXPECT_EQ(sheet->indexOfChild(coulomb), 0);
    // The accessible rectangle is in screen coordinates, and so is the point childAt takes; its
    // centre must lead back to the same child.
    EXPECT_EQ(sheet->childAt(coulomb->rect().center().x(), coulomb->rect().center().y()), coulomb);
    EXPECT_EQ(sheet->child(1)->text(QAccessible::Description), QString());
    // Another document, other children.
    view.Lines().Clear();
    // The sheet's interface is asked again after the change, so its count must follow the
    // document. The formula's interface is not used past this point, its picture being gone.
    EXPECT_EQ(sheet->childCount(), 0);
}

} // namespace
