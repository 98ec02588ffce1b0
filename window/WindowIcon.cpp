#include "WindowIcon.h"

#include "platform/richedit/ImageReading.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

void setProgramIcon(QWidget &window, const QPixmap &fallback)
{
    QIcon icon;
    // Read as the PNGs they are: left to guess, Qt would load every image plugin to ask.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage image =
            ReadImageFile(QStringLiteral(":/icons/%1x%1/apps/wzornik.png").arg(size), "png");
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.availableSizes().isEmpty())
        icon = QIcon(fallback);
    window.setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

// Watches the window until it is shown, then its platform window until its first expose, whose
// handling paints it; the icon follows as a queued call.
class IconOnceShown : public QObject
{
public:
    IconOnceShown(QWidget &window, const QPixmap &fallback)
        : QObject(&window)
        , m_window(&window)
        , m_fallback(fallback)
    {
        window.installEventFilter(this);
        watchHandle();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            watchHandle();
        else if (event->type() == QEvent::Expose && m_handle && m_handle->isExposed())
            setSoon();
        return QObject::eventFilter(watched, event);
    }

private:
    void watchHandle()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle == m_handle)
            return;
        m_handle = handle;
        handle->installEventFilter(this);
    }

    void setSoon()
    {
        m_window->removeEventFilter(this);
        m_handle->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                setProgramIcon(*m_window, m_fallback);
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    QWidget *m_window;
    QPixmap m_fallback;
    QPointer<QWindow> m_handle;
};

} // namespace

void SetIconOnceShown(QWidget &window, const QPixmap &fallback)
{
    if (window.windowHandle() && window.windowHandle()->isExposed()) {
        setProgramIcon(window, fallback);
        return;
    }
    new IconOnceShown(window, fallback);
}
