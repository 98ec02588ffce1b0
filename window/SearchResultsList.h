#pragma once

// The results as you type: a list that opens under the query box without taking the focus, one
// row an occurrence: the text around it with the match marked, then its heading and sheet.
// The query box keeps the keys; the controller moves the list's current row.

#include <QListWidget>

class SearchResultsList : public QListWidget
{
    Q_OBJECT

public:
    enum Role {
        SnippetRole = Qt::UserRole + 1, // the paragraph's text around the match
        MatchStartRole, // where the match stands in the snippet
        MatchLengthRole,
        PlaceRole, // the heading and the sheet, or the sheet alone
        ExactRole, // false: matched only without the diacritics
    };

    explicit SearchResultsList(QWidget *owner);

    void AddOccurrence(const QString &snippet, int matchStart, int matchLength,
                       const QString &place, bool exact);
    // The one row of a query without any match.
    void ShowNothingFound();
    bool NothingFound() const;

    // Opens (or moves) the list with its top-left corner at `global`, sized for the window's
    // scale.
    void OpenAt(QPoint global, qreal scale);

Q_SIGNALS:
    void Chosen(int row);
};
