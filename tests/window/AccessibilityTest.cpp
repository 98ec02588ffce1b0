// The window as assistive technology and the sheet's context menu see it: the picture buttons
// as push buttons pressed through their action, no hidden search view in the tree, and the
// sheet's own entries at the top of its menu.
#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/PictureControl.h"
#include "window/Przycisk.h"

#include <QAccessible>
#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(WindowAccessibility, TheFourButtonsArePushButtonsPressedThroughTheirAction)
{
    const auto window = FixtureWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const struct
    {
        TPrzycisk *button;
        const char *name;
    } buttons[] = {{window->PkZamknij, "Zamknij"},
                   {window->PkPomoc, "Pomoc"},
                   {window->PkDrukuj, "Drukuj"},
                   {window->PkSzukaj, "Szukaj"}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(b.button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(b.name));
        ASSERT_NE(accessible->actionInterface(), nullptr);
        EXPECT_EQ(accessible->actionInterface()->actionNames(),
                  QStringList {QAccessibleActionInterface::pressAction()});
        // Reachable from the window, as a screen reader walks the tree.
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.get());
        EXPECT_GE(root->indexOfChild(accessible), 0);
    }

    ASSERT_TRUE(window->PanelSzukaj->isHidden());
    QAccessible::queryAccessibleInterface(window->PkSzukaj)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(window->PanelSzukaj->isHidden());
}

TEST(WindowAccessibility, TheHiddenSearchViewIsNotInTheTree)
{
    const auto window = FixtureWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.get());
    QList<QObject *> children;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(root->indexOfChild(child), i);
        children.append(child->object());
    }
    EXPECT_TRUE(children.contains(window->Scena));
    EXPECT_TRUE(children.contains(window->PkSzukaj));
    EXPECT_FALSE(children.contains(window->RESzukaj));
}

// A sheet with one formula that carries its TeX: a PNG in \shppict.
QByteArray formulaSheet()
{
    QImage image(40, 12, QImage::Format_Grayscale8);
    image.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\rtf1\\ansi Prawo Coulomba\\par {\\*\\shppict{\\pict\\pngblip\\picwgoal600"
           "\\pichgoal180{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv F = kq/r}}{\\sp{\\sn wzTeX}"
           "{\\sv F = \\\\frac\\{kq\\}\\{r\\}}}}" +
        png.toHex() + "}}\\par}";
}

TEST(SheetContextMenu, StartsWithCopyAndSelectAllThenTheWindowsCommands)
{
    const auto window = FixtureWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The window's commands as its menu shows them, "Zamknij" last.
    QStringList windowCommands;
    for (const QAction *action : window->actions())
        windowCommands.append(action->text());
    ASSERT_EQ(windowCommands.constLast(), "Zamknij");

    // Over the picture: the window's commands alone.
    EXPECT_EQ(ContextMenuTexts(window->Tlo, QPoint(100, 60)), windowCommands);

    RichTextView *sheet = window->Scena;
    const QPoint inside(20, 20);
    EXPECT_EQ(ContextMenuTexts(sheet->viewport(), inside),
              QStringList({"Kopiuj", "Zaznacz wszystko", ""}) + windowCommands);

    // With a formula that has its TeX selected, "Kopiuj jako LaTeX" joins them.
    QByteArray bytes = formulaSheet();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    sheet->Lines().LoadFromStream(stream);
    const int formula = int(sheet->Text().indexOf(QChar::ObjectReplacementCharacter));
    ASSERT_GE(formula, 0);
    sheet->SetSelStart(formula);
    sheet->SetSelLength(1);
    EXPECT_EQ(ContextMenuTexts(sheet->viewport(), inside),
              QStringList({"Kopiuj", "Zaznacz wszystko", "Kopiuj jako LaTeX", ""}) +
                  windowCommands);
    // The keys are the usual ones.
    EXPECT_EQ(sheet->EditActions().value(0)->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(sheet->EditActions().value(1)->shortcut(), QKeySequence(QKeySequence::SelectAll));
}

} // namespace

namespace {

TEST(WindowAccessibility, TheTreeReadsTopDownLeftToRightEachTextOnce)
{
    const auto window = FixtureWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.get());
    QList<QObject *> children;
    for (int i = 0; i < root->childCount(); ++i)
        children.append(root->child(i)->object());
    // Title, buttons from the left, list, sheet and its title, panel.
    const QList<QObject *> expected {window->TkTytul, window->PkSzukaj,  window->PkDrukuj,
                                     window->PkPomoc, window->PkZamknij, window->Menu,
                                     window->Scena,   window->Tytul,     window->PanelSzukaj};
    EXPECT_EQ(children.mid(0, expected.size()), expected);
    // No picture without a text, no title's shadow, no second sheet.
    for (QObject *hidden :
         {static_cast<QObject *>(window->Tlo), static_cast<QObject *>(window->TkTytul2),
          static_cast<QObject *>(window->RESzukaj)})
        EXPECT_FALSE(children.contains(hidden)) << hidden->objectName().toStdString();

    // The buttons: no description that says the name again; the key as the press's binding.
    QAccessibleInterface *search = QAccessible::queryAccessibleInterface(window->PkSzukaj);
    EXPECT_EQ(search->text(QAccessible::Name), "Szukaj");
    EXPECT_TRUE(search->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(
        search->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        QStringList {"Ctrl+F"});
    EXPECT_TRUE(search->state().focusable);

    // The search's counter is named, with its figures.
    QAccessibleInterface *counter = QAccessible::queryAccessibleInterface(window->StanSzukania);
    EXPECT_EQ(counter->text(QAccessible::Name), "Wynik wyszukiwania");
    window->StanSzukania->setText(QStringLiteral("3 z 12"));
    EXPECT_EQ(counter->text(QAccessible::Name), "Wynik wyszukiwania: 3 z 12");
}

} // namespace
