#pragma once

// What the window's features (the search, printing, ...) may ask of the window. They read the
// book (book/Book.h) and show what they found through here, never through the form's controls.

class SheetWindow
{
public:
    // The topic's sheet in the view from its top, loaded once; its entry selected (not
    // current) and, if `bringEntryIntoView`, scrolled into sight; its title shown.
    virtual void ShowSheet(int topic, bool bringEntryIntoView) = 0;
    // The step-by-step search's match: the sheet loaded, then its entry selected as a choice in
    // the list would select it, and its title shown.
    virtual void ShowFoundSheet(int topic) = 0;
    // The topic whose sheet the view shows, or -1 (the about sheet).
    virtual int ShownTopic() const = 0;
    // Selects and marks `length` characters at `position` of the sheet shown; the heading at
    // `heading` (a position, or -1) near the top, the occurrence in view.
    virtual void ShowOccurrence(int position, int length, int heading) = 0;
    // Clears the mark ShowOccurrence left; the selection stays.
    virtual void ClearMark() = 0;
    // Scrolls the topic list so that the topic's entry is in sight.
    virtual void BringTopicIntoView(int topic) = 0;
    // The scale the window shows the form at (1 is the form's own size).
    virtual double Scale() const = 0;
    // Shows the search panel when hidden and hides it when shown.
    virtual void ToggleSearchPanel() = 0;
    // The sheet view takes the focus.
    virtual void FocusSheet() = 0;

protected:
    ~SheetWindow() = default;
};
