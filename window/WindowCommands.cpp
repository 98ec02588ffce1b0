#include "KodMenu.h"

// The window's commands beyond its picture buttons: the keys, the context menu, the print
// dialog and the PDF file.

#include "FormLook.h"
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
    // In the order of the buttons along the top bar, then the printing choices, the zoom and,
    // last and away from where the pointer opens the menu, "Zamknij".
    const Command commands[] = {
        {"Szukaj", {QKeySequence(Qt::CTRL | Qt::Key_F)}, &TMenuGL::SearchCommand},
        {"Drukuj", {QKeySequence(Qt::CTRL | Qt::Key_P)}, &TMenuGL::PkDrukujClick},
        {"Pomoc", {Qt::Key_F1}, &TMenuGL::PkPomocClick},
        {"Drukuj…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, &TMenuGL::PrintWithDialog},
        {"Podgląd wydruku…", {}, &TMenuGL::PreviewPrint},
        {"Zapisz jako PDF…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &TMenuGL::SaveAsPdf},
        {"Drukuj wszystkie tematy…", {}, &TMenuGL::PrintBook},
        {"Zapisz wszystkie jako PDF…", {}, &TMenuGL::SaveBookAsPdf},
        {"Powiększ",
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         &TMenuGL::ZoomIn},
        {"Pomniejsz", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &TMenuGL::ZoomOut},
        {"Rozmiar oryginalny", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TMenuGL::ZoomOriginal},
        {"Zamknij", {Qt::Key_Escape, QKeySequence(Qt::CTRL | Qt::Key_Q)}, &TMenuGL::PkZamknijClick},
    };
    constexpr std::size_t PrintingChoices = 3, Zoom = 8, Close = 11;
    std::size_t made = 0;
    for (const Command &command : commands) {
        const std::size_t index = made++;
        if (index == Zoom) {
            m_fitPrintToPageWidth = new QAction(FitToPageWidthText(), this);
            m_fitPrintToPageWidth->setCheckable(true);
            m_fitPrintToPageWidth->setChecked(true);
            addAction(m_fitPrintToPageWidth);
        }
        if (index == PrintingChoices || index == Zoom || index == Close) {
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
    createCalculatorAction();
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
    if (Scena->isVisible() && Scena->rect().contains(Scena->mapFromGlobal(event->globalPos()))) {
        entries << Scena->EditActions();
        if (offersCalculator(event->globalPos()))
            entries << m_calculate;
        entries << &separator;
    }
    entries << actions();
    QMenu menu(this);
    // The menu's font grows with the window.
    menu.setFont(FormLook::ScaledSystemFont("QMenu", Scale()));
    menu.addActions(entries);
    m_calculateAt = event->globalPos();
    menu.exec(event->globalPos());
    m_calculateAt.reset();
}

void TMenuGL::PrintWithDialog()
{
    ReportErrors([this] {
        bool fit = m_fitPrintToPageWidth->isChecked();
        PrintSheetWithDialog(this, *Scena, Tytul->text(), fit);
        m_fitPrintToPageWidth->setChecked(fit);
    });
}

void TMenuGL::PreviewPrint()
{
    ReportErrors(
        [this] { PreviewSheet(this, *Scena, Tytul->text(), m_fitPrintToPageWidth->isChecked()); });
}

void TMenuGL::SaveAsPdf()
{
    ReportErrors([this] {
        SaveSheetAsPdf(this, *Scena, Tytul->text(), m_fitPrintToPageWidth->isChecked());
    });
}

void TMenuGL::PrintBook()
{
    ReportErrors([this] {
        bool fit = m_fitPrintToPageWidth->isChecked();
        PrintBookWithDialog(this, TheBook(), fit);
        m_fitPrintToPageWidth->setChecked(fit);
    });
}

void TMenuGL::SaveBookAsPdf()
{
    ReportErrors([this] { ::SaveBookAsPdf(this, TheBook(), m_fitPrintToPageWidth->isChecked()); });
}
