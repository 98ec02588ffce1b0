#pragma once

// The formula search of the search panel. Two ways of finding share the panel:
// - the step-by-step search of the "Szukaj" button (and Alt+S), which shows the first sheet
//   whose text holds the query, with the found text selected;
// - the results as you type: every occurrence across the sheets in a list under the query box,
//   Enter, F3 and Shift+F3 to step through them, a status "3 z 12", and a mark on the
//   occurrence shown that stays visible whatever has the focus.
// Both read the sheets through the book's one search (book/SearchIndex), each sheet once, and
// show what they found through the window's interface (SheetWindow.h).

#include "book/SearchIndex.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class Book;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class SearchResultsList;
class SheetWindow;

class SearchController : public QObject
{
    Q_OBJECT

public:
    // The search panel's controls, which the search reads and changes, and the window they
    // stand in (the results list and F3 belong to it).
    struct Panel
    {
        QWidget *window;
        QFrame *panel;
        QLineEdit *query;
        QToolButton *button;
        QLabel *status;
        QWidget *title; // the topic's label under the panel, which the results never cover
    };

    SearchController(const Panel &panel, SheetWindow &window, Book &book);
    ~SearchController() override;

    // The panel was shown or hidden: the results list goes with it.
    void PanelToggled();
    // One step-by-step search from the first sheet on. A click while a search runs does
    // nothing. Errors of unpacking or reading a sheet reach the caller.
    void Run();

    // The next or previous occurrence of the query across the sheets, wrapping round.
    void Next();
    void Previous();

    // The results of the query as it stands, in the list's order: the occurrences in the
    // sheets' text found exactly, the formulas found by their legends or linear texts, then
    // those found only without the Polish letters. A formula's result is its picture.
    const std::vector<Occurrence> &Results() const { return m_results; }
    // Whether result `index` is a formula found by its legend or linear text.
    bool IsFormulaResult(int index) const;
    // The occurrence shown, as an index into Results(), or -1.
    int Current() const { return m_current; }
    // The results list, made when first asked for.
    SearchResultsList *ResultsList();
    SearchIndex &Index();

    // The window moved or hid: the results list follows or goes.
    void WindowMoved();
    void WindowHidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void queryEdited();
    void enter();
    void step(int by);
    void show(int index);
    void mark(int sheet, int position, int length);
    void updateStatus();
    // Esc on the panel's button hides the panel, as in the query box.
    bool panelButtonEvent(QEvent *event);
    void closeResults();
    // Whether the results list is open; false while it has not been made.
    bool resultsShown() const;
    void openResults();
    // The results' rows: one a heading for the text, one a formula, under their sections.
    void fillResults();
    void chooseRow(int by);

    Panel m_controls;
    SheetWindow &m_window;
    Book &m_book;
    SearchResultsList *m_resultsList = nullptr;
    std::vector<Occurrence> m_results;
    // For each result, the formula match it came from (an index into m_formulaMatches), or -1.
    std::vector<int> m_formulaOf;
    std::vector<FormulaMatch> m_formulaMatches;
    QString m_resultsQuery; // the query the results are for
    int m_current = -1;
    bool m_rowChosen = false; // the user moved through the list since the last change
};
