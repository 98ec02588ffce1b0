#pragma once

// The results as you type: a list that opens beside the search panel without taking the focus,
// one row a heading: the text around its first occurrence with the match marked, its place
// (heading and sheet), and how many occurrences it holds. Section rows head the formulas found
// by their legends and the matches found only without the Polish letters. The query box keeps
// the keys; the controller moves the list's current row.

#include <QListWidget>

namespace FormLook {
class ScrollBarWidthStyle;
}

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
        CountRole, // the occurrences the row stands for
        FirstResultRole, // the first of them, as an index into the controller's results
    };

    explicit SearchResultsList(QWidget *owner);

    // A row for `count` results from `firstResult` on.
    void AddRow(const QString &snippet, int matchStart, int matchLength, const QString &place,
                bool exact, int count, int firstResult);
    // A section's heading row, which cannot be chosen.
    void AddSection(const QString &title);
    // The one row of a query without any match.
    void ShowNothingFound();
    bool NothingFound() const;

    // The row standing for result `result`, or -1.
    int RowOf(int result) const;
    // The result a row starts with, or -1 for a section or the "nothing found" row.
    int FirstResultOf(int row) const;
    // The next row that can be chosen from `row` on in direction `by` (1 or -1), or `row`
    // itself when there is none.
    int ChoosableFrom(int row, int by) const;

    // Opens (or moves) the list, sized for the window's scale, next to `avoid` (the panel and
    // the title under it, in global coordinates): below it, or above when the screen has no
    // room below, left-aligned with it and wholly on the screen.
    void OpenBeside(const QRect &avoid, qreal scale);

Q_SIGNALS:
    // A row chosen by a click, as the index of its first result.
    void Chosen(int result);

private:
    // The scroll bar as wide as the window's at its scale.
    FormLook::ScrollBarWidthStyle *m_scrollBars = nullptr;
};

// "1 wystąpienie", "2 wystąpienia", "5 wystąpień": the Polish plural of the count.
QString OccurrencesText(int count);
