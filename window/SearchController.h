#pragma once

// The formula search of the search panel: the panel shown and hidden, and the step-by-step
// search through every sheet of the topic store, which shows the first sheet whose text holds
// the query with the found text selected.

#include <QString>

class ChangeReportingList;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class RichTextView;
class TDane;

class SearchController
{
public:
    // The controls the search reads and changes; all belong to the window.
    struct Controls
    {
        QFrame *panel;
        QLineEdit *query;
        QToolButton *button;
        RichTextView *reader; // the hidden view each sheet is loaded into
        RichTextView *sheet;
        ChangeReportingList *list;
        QLabel *title;
        TDane *store;
    };

    explicit SearchController(const Controls &controls);

    // Shows the panel when hidden and hides it when shown; the sheet view makes room for it.
    void TogglePanel();
    // One search from the first sheet on. A click while a search runs does nothing. Errors of
    // unpacking or loading a sheet reach the caller.
    void Run();

private:
    void showMatch(int index, const QString &query);

    Controls m_controls;
};
