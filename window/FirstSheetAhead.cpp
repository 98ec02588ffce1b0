#include "FirstSheetAhead.h"

#include "book/StoreBook.h"
#include "store/Dane.h"

#include <QThread>

#include <system_error>

FirstSheetAhead::FirstSheetAhead(TDane &topics)
{
    if (topics.StoredItems()->Count() == 0 || !UnpacksApart(*topics.ItemByIndex(0)))
        return;
    try {
        m_thread =
            std::jthread([this, item = topics.ItemByIndex(0), settings = m_settings.get_future(),
                          viewThread = QThread::currentThread()]() mutable {
                try {
                    const QByteArray bytes = ItemBytes(*item);
                    m_read = RichTextView::readAhead(bytes, settings.get(), viewThread);
                } catch (...) {
                    // Left to the sheet's showing (see above); a broken promise: no view came.
                }
            });
    } catch (const std::system_error &) {
        // No thread to be had: the sheet is unpacked and read when it is shown.
    }
}

FirstSheetAhead::~FirstSheetAhead()
{
    take();
}

void FirstSheetAhead::readFor(const RichTextView &view)
{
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
    if (m_thread.joinable())
        m_thread.join();
    return std::exchange(m_read, std::nullopt);
}
