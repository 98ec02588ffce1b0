#include "KodMenu.h"

// The window's commands beyond its picture buttons: the keys, the context menu, the print
// dialog and the PDF file.

#include "PrintingAndLinks.h"
#include "WindowDrag.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ErrorReport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

void TMenuGL::createActions()
{
    // Without a title bar the window offers its commands on a context menu and on keys.
    struct Command
    {
        const char *text;
        QList<QKeySequence> keys;
        void (TMenuGL::*handler)();
    };
    const Command commands[] = {
        {"Zamknij", {Qt::Key_Escape, QKeySequence(Qt::CTRL | Qt::Key_Q)}, &TMenuGL::PkZamknijClick},
        {"Pomoc", {Qt::Key_F1}, &TMenuGL::PkPomocClick},
        {"Drukuj", {QKeySequence(Qt::CTRL | Qt::Key_P)}, &TMenuGL::PkDrukujClick},
        {"Szukaj", {QKeySequence(Qt::CTRL | Qt::Key_F)}, &TMenuGL::SearchCommand},
        {"Drukuj…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, &TMenuGL::PrintWithDialog},
        {"Zapisz jako PDF…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &TMenuGL::SaveAsPdf},
        {"Powiększ",
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         &TMenuGL::ZoomIn},
        {"Pomniejsz", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &TMenuGL::ZoomOut},
        {"Rozmiar oryginalny", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TMenuGL::ZoomOriginal},
    };
    // The window's four commands first, then the printing choices, then the zoom.
    constexpr std::size_t PrintingChoices = 4, Zoom = 6;
    std::size_t made = 0;
    for (const Command &command : commands) {
        const std::size_t index = made++;
        if (index == Zoom) {
            m_fitPrintToPageWidth =
                new QAction(QStringLiteral("Dopasuj wydruk do szerokości strony"), this);
            m_fitPrintToPageWidth->setCheckable(true);
            m_fitPrintToPageWidth->setChecked(true);
            addAction(m_fitPrintToPageWidth);
        }
        if (index == PrintingChoices || index == Zoom) {
            auto *separator = new QAction(this);
            separator->setSeparator(true);
            addAction(separator);
        }
        auto *action = new QAction(QString::fromUtf8(command.text), this);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command.handler);
        addAction(action);
    }
    // The window's actions make its context menu (contextMenuEvent).
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TMenuGL::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // While the left button is held a drag is, or may become, in progress: a menu opened now
    // would take the left release as a choice of the item under the pointer.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        return;
    // The menu takes the pointer; a drag left over from a release that never came ends here,
    // so no later move or press goes on with its old grab point.
    m_drag->Cancel();
    // Over the sheet the menu starts with what acts on its text, then the window's commands.
    QList<QAction *> entries;
    QAction separator;
    separator.setSeparator(true);
    if (Scena->isVisible() && Scena->rect().contains(Scena->mapFromGlobal(event->globalPos())))
        entries << Scena->EditActions() << &separator;
    // "Zamknij" last, after a separator, away from where the pointer opens the menu.
    QAction *close = actions().value(0);
    QAction closeSeparator;
    closeSeparator.setSeparator(true);
    for (QAction *action : actions()) {
        if (action != close)
            entries << action;
    }
    if (close)
        entries << &closeSeparator << close;
    QMenu::exec(entries, event->globalPos(), nullptr, this);
}

void TMenuGL::PrintWithDialog()
{
    ReportErrors([this] {
        bool fit = m_fitPrintToPageWidth->isChecked();
        PrintSheetWithDialog(this, *Scena, fit);
        m_fitPrintToPageWidth->setChecked(fit);
    });
}

void TMenuGL::SaveAsPdf()
{
    ReportErrors([this] { SaveSheetAsPdf(this, *Scena, Tytul->text()); });
}
