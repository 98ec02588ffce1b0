#include "ChangeReportingList.h"

#include <QStyle>

ChangeReportingList::ChangeReportingList(QWidget *parent)
    : QListWidget(parent)
{
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChangeReportingList::report);
}

void ChangeReportingList::SelectEntry(int row)
{
    const QModelIndex index = model()->index(row, 0);
    if (index.isValid())
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

void ChangeReportingList::SetHideSelection(bool hide)
{
    QPalette colours = palette();
    const QPalette standard = style()->standardPalette();
    if (hide) {
        colours.setColor(QPalette::Inactive, QPalette::Highlight,
                         colours.color(QPalette::Inactive, QPalette::Base));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         colours.color(QPalette::Inactive, QPalette::Text));
    } else {
        colours.setColor(QPalette::Inactive, QPalette::Highlight,
                         standard.color(QPalette::Inactive, QPalette::Highlight));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         standard.color(QPalette::Inactive, QPalette::HighlightedText));
    }
    setPalette(colours);
}

void ChangeReportingList::report(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Collect the entries first: a handler may change the selection again while it runs.
    QList<QPersistentModelIndex> changed;
    for (const QModelIndex &index : deselected.indexes())
        changed.append(index);
    for (const QModelIndex &index : selected.indexes())
        changed.append(index);
    for (const QPersistentModelIndex &index : changed) {
        if (index.isValid())
            Q_EMIT Change(item(index.row()));
    }
}
