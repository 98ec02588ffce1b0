#pragma once

// A list that reports each change of an entry's selection on its own, the entry that lost its
// selection before the entry that gained it, so the last report of a user's choice names the
// chosen entry. Handlers that show the entry of every report rely on that order.

#include <QListWidget>

class ChangeReportingList : public QListWidget
{
    Q_OBJECT

public:
    explicit ChangeReportingList(QWidget *parent = nullptr);

    // Selects entry `row` alone; the current entry and the scroll position stay as they are.
    void SelectEntry(int row);

    // With `hide`, the selection is drawn only while the list has the focus.
    void SetHideSelection(bool hide);

Q_SIGNALS:
    void Change(QListWidgetItem *item);

private:
    void report(const QItemSelection &selected, const QItemSelection &deselected);
};
