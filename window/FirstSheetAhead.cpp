#include "FirstSheetAhead.h"

#include "book/StoreBook.h"
#include "store/Dane.h"

#include <QThread>

#include <exception>

FirstSheetAhead::FirstSheetAhead(TDane &topics)
{
    if (topics.StoredItems()->Count() == 0 || !UnpacksApart(*topics.ItemByIndex(0)))
        return;
    try {
        // A thread of Qt's own: on Windows Qt's bookkeeping of a thread it did not start fails
        // once that thread has made a document (a crash at the thread's end, seen under Wine).
        m_thread.reset(
            QThread::create([this, item = topics.ItemByIndex(0), settings = m_settings.get_future(),
                             viewThread = QThread::currentThread()]() mutable {
                try {
                    const QByteArray bytes = ItemBytes(*item);
                    m_read = RichTextView::readAhead(bytes, settings.get(), viewThread);
                } catch (...) {
                    // Left to the sheet's showing (see above); a broken promise: no view came.
                }
            }));
        m_thread->start();
    } catch (const std::exception &) {
        // No thread to be had: the sheet is unpacked and read when it is shown.
        m_thread.reset();
    }
}

FirstSheetAhead::~FirstSheetAhead()
{
    take();
}

void FirstSheetAhead::readFor(const RichTextView &view)
{
#ifdef Q_OS_WIN
    // Only unpacked there: reading documents on two threads at once hangs the window's tests
    // under Wine (Qt's Windows fonts and GDI are made for one thread); the sheet is read when
    // it is shown.
    Q_UNUSED(view);
    return;
#endif
    if (m_settingsGiven)
        return;
    m_settingsGiven = true;
    m_settings.set_value(view.readSettings());
}

std::optional<RichTextView::ReadAhead> FirstSheetAhead::take()
{
    // The thread waits for the view's settings: without them it ends at once.
    if (!m_settingsGiven) {
        m_settingsGiven = true;
        const auto broken = std::move(m_settings);
    }
    if (m_thread)
        m_thread->wait();
    m_thread.reset();
    return std::exchange(m_read, std::nullopt);
}
