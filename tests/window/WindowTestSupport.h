#pragma once

// What the window tests share: the built-in window, a window over small fixture stores, and a
// way to act while a search lets the event loop run.

#include "FormFixture.h"
#include "window/KodMenu.h"

#include <QTimer>

#include <functional>
#include <memory>

// The fixture's topics, in store order. Some words occur in more than one sheet.
QList<FixtureTopic> FixtureTopics();

std::unique_ptr<TMenuGL> FixtureWindow();

// Runs `during` from the search's first turn of the event loop (after the first document).
void SearchWhile(TMenuGL &window, const QString &query, std::function<void()> during);

// The texts of the context menu that a right click at `at` over `widget` opens, one an action
// (a separator's empty), read as it opens; then the menu is closed.
QStringList ContextMenuTexts(QWidget *widget, QPoint at);
