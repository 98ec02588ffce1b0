#pragma once

// A list that reports each change of an entry's selection on its own, the entry that lost its
// selection before the entry that gained it, so the last report of a user's choice names the
// chosen entry. Handlers that show the entry of every report rely on that order.
//
// A click or Enter on the entry that is selected already changes no state, so it makes no such
// report; the list tells it apart (ChosenAgain) for a window that may show something else.

#include <QColor>
#include <QListWidget>
#include <QPersistentModelIndex>

class ChangeReportingList : public QListWidget
{
    Q_OBJECT

public:
    explicit ChangeReportingList(QWidget *parent = nullptr);

    // Selects entry `row` alone; the current entry and the scroll position stay as they are.
    void SelectEntry(int row);

    // With `hide`, the selection is drawn in the highlight colours only while the list has the
    // focus.
    void SetHideSelection(bool hide);
    // With the selection hidden, the selected entry is drawn on `colour` instead while the list
    // lacks the focus, in the list's text colour, so the chosen entry stays in sight whatever has
    // the focus. An invalid colour takes the mark away.
    void SetUnfocusedMark(const QColor &colour);

Q_SIGNALS:
    void Change(QListWidgetItem *item);
    // A left click or Enter on the entry that was selected before it.
    void ChosenAgain(QListWidgetItem *item);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void report(const QItemSelection &selected, const QItemSelection &deselected);
    void applyColours();
    QModelIndex selectedIndex() const;

    bool m_hideSelection = false;
    QColor m_unfocusedMark;
    // The entry a left press found selected already, until the release.
    QPersistentModelIndex m_pressedOnSelected;
};
