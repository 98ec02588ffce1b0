/*
 * Builds a window over four small topics for the tests to drive, runs a search with a callback
 * slipped into its event loop, and collects a context menu's texts from a timer that fires inside
 * the menu's own loop.
 */
#include "WindowTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

QList<FixtureTopic> FixtureTopics()
{
    return {
        {QStringLiteral("Elektrostatyka"),
         RtfDocument(QStringLiteral("Elektrostatyka\nPrawo Coulomba\nNatężenie pola"))},
        {QStringLiteral("Fale"),
         RtfDocument(QStringLiteral("Fale\nŹródło fali\nDługość fali\nPrawo Coulomba"))},
        {QStringLiteral("Optyka"),
         RtfDocumentWithPicture(QStringLiteral("Optyka\nPrawo załamania\nDługość fali"))},
        {QStringLiteral("Przedrostki"),
         RtfDocument(QStringLiteral("Przedrostki\nmikro\nKILO i mikro"))},
    };
}

std::unique_ptr<TMenuGL> FixtureWindow()
{
    return std::make_unique<TMenuGL>(
        FixtureForm(FixtureTopics(), RtfDocument(QStringLiteral("Wzornik Fizyczny\nO autorze"))));
}

void SearchWhile(TMenuGL &window, const QString &query, std::function<void()> during)
{
    window.EdSzukaj->setText(query);
    // Queued before the search starts, so it fires as soon as the search lets the event loop run.
    if (during)
        QTimer::singleShot(0, &window, during);
    window.PkSzukajWzoruClick();
}

QStringList ContextMenuTexts(QWidget *widget, QPoint at)
{
    QStringList texts;
    // The menu runs its own event loop: it is read from there, before it is closed.
    QTimer::singleShot(50, [&texts] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions())
                texts.append(action->text());
            // Closing the menu ends its loop, which lets the sendEvent below return.
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    // Synchronous: the handler, and with it the menu's loop, is over before the texts are
    // returned.
    QCoreApplication::sendEvent(widget, &event);
    return texts;
}
