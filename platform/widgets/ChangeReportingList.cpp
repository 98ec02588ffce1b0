/*
 * Turns the selection model's changes into one signal per entry, and a repeated choice of the
 * selected entry into a signal of its own. Selections made by code, mouse or keyboard all pass
 * through the selection model, whose selectionChanged leads to report. A press notes whether its
 * entry was selected before the base class acts on it, and the release uses that note to tell a
 * repeated click from a new choice.
 */
#include "ChangeReportingList.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <utility>

ChangeReportingList::ChangeReportingList(QWidget *parent)
    : QListWidget(parent)
{
    // Bound to the selection model present now; one installed later would not be heard.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChangeReportingList::report);
}

void ChangeReportingList::SelectEntry(int row)
{
    const QModelIndex index = model()->index(row, 0);
    // A row outside the list gives an invalid index and leaves the selection alone instead of
    // clearing it.
    if (index.isValid())
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

void ChangeReportingList::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    applyColours();
}

void ChangeReportingList::SetUnfocusedMark(const QColor &colour)
{
    m_unfocusedMark = colour;
    applyColours();
}

void ChangeReportingList::applyColours()
{
    // An item view draws itself in the inactive colours while it lacks the focus.
    QPalette colours = palette();
    const QPalette standard = style()->standardPalette();
    if (m_hideSelection) {
        // Without a mark the highlight takes the background colour, so the selected entry looks
        // like the others.
        colours.setColor(QPalette::Inactive, QPalette::Highlight,
                         m_unfocusedMark.isValid()
                             ? m_unfocusedMark
                             : colours.color(QPalette::Inactive, QPalette::Base));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         colours.color(QPalette::Inactive, QPalette::Text));
    } else {
        // The palette still holds what an earlier hiding put there, so the style's own colours are
        // written back.
        colours.setColor(QPalette::Inactive, QPalette::Highlight,
                         standard.color(QPalette::Inactive, QPalette::Highlight));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         standard.color(QPalette::Inactive, QPalette::HighlightedText));
    }
    setPalette(colours);
}

QModelIndex ChangeReportingList::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

void ChangeReportingList::focusInEvent(QFocusEvent *event)
{
    // Reached from the keyboard, the list goes on from the chosen entry: the arrows move from
    // it and Enter chooses it. Only the current entry moves; nothing is reported.
    const QModelIndex selected = selectedIndex();
    // Only Tab and Backtab move the current entry here; with a mouse focus, the press picks it.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) &&
        selected.isValid() && currentIndex() != selected)
        selectionModel()->setCurrentIndex(selected, QItemSelectionModel::NoUpdate);
    QListWidget::focusInEvent(event);
}

void ChangeReportingList::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter carries KeypadModifier, so that modifier is ignored below; with Shift or
    // Ctrl held the key goes to the base class.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const QModelIndex current = currentIndex().isValid() ? currentIndex() : selectedIndex();
    if (!current.isValid())
        return;
    // An unselected entry is selected and so reported through report; a selected one would change
    // nothing there, hence the other signal.
    if (selectionModel()->isSelected(current))
        Q_EMIT ChosenAgain(item(current.row()));
    else
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void ChangeReportingList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Must come before the base call, which may select the entry and make a first click look like
    // a repeated one.
    m_pressedOnSelected =
        event->button() == Qt::LeftButton && index.isValid() && selectionModel()->isSelected(index)
        ? QPersistentModelIndex(index)
        : QPersistentModelIndex();
    QListWidget::mousePressEvent(event);
}

void ChangeReportingList::mouseReleaseEvent(QMouseEvent *event)
{
    // Emptied before anything else runs, so one press serves one release at most.
    const QPersistentModelIndex pressed = std::exchange(m_pressedOnSelected, {});
    QListWidget::mouseReleaseEvent(event);
    // A click: released over the entry it was pressed on, which is still the selected one.
    if (event->button() == Qt::LeftButton && pressed.isValid() &&
        indexAt(event->position().toPoint()) == pressed && selectionModel()->isSelected(pressed))
        Q_EMIT ChosenAgain(item(pressed.row()));
}

void ChangeReportingList::report(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Collect the entries first: a handler may change the selection again while it runs.
    QList<QPersistentModelIndex> changed;
    // The deselected entries go in first: moving from row 2 to row 5 reports 2, then 5.
    for (const QModelIndex &index : deselected.indexes())
        changed.append(index);
    for (const QModelIndex &index : selected.indexes())
        changed.append(index);
    for (const QPersistentModelIndex &index : changed) {
        // An entry removed by an earlier handler has an invalid index by now and is skipped; the
        // others follow their rows.
        if (index.isValid())
            Q_EMIT Change(item(index.row()));
    }
}
