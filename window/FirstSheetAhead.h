#pragma once

// The first topic's sheet, unpacked and read into its document on a thread of its own while
// the window makes its controls: the window shows that sheet before it can be mapped, and the
// unpacking and the reading are a third of that way. Nothing else touches the topic's item
// until the thread is joined. Only a speed-up: whatever fails here (no thread to be had, bytes
// that cannot be unpacked or read) is left to the sheet's showing, which does it all again and
// reports it as for any sheet. On Windows the sheet is only unpacked ahead (see readFor).

#include "platform/richview/RichTextView.h"

#include <future>
#include <memory>
#include <optional>

class QThread;
class TDane;

class FirstSheetAhead
{
public:
    // Starts the unpacking of the first topic's sheet, where its item unpacks on its own.
    explicit FirstSheetAhead(TDane &topics);
    // Joins the thread.
    ~FirstSheetAhead();
    FirstSheetAhead(const FirstSheetAhead &) = delete;
    FirstSheetAhead &operator=(const FirstSheetAhead &) = delete;

    // Once the view that will show the sheet is made: the sheet is read as that view reads.
    void readFor(const RichTextView &view);
    // Joins the thread; the document read, if all went well.
    std::optional<RichTextView::ReadAhead> take();

private:
    std::promise<RichTextView::ReadSettings> m_settings;
    bool m_settingsGiven = false;
    // Written by the thread, read once it is joined.
    std::optional<RichTextView::ReadAhead> m_read;
    std::unique_ptr<QThread> m_thread;
};
