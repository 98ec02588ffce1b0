// The yardstick of the start-up benchmark: an empty borderless Qt Widgets window of the
// program's size, built with the program's flags, that says "ready" and ends itself after its
// first paint, or with --mapped as soon as it is mapped (its first expose).

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class EmptyWindow : public QWidget
{
public:
    EmptyWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setFixedSize(478, 299);
    }

    // Ends at the window's first expose instead of its first paint.
    void EndWhenMapped() { windowHandle()->installEventFilter(this); }

protected:
    // A paint is counted once it is done, as the program counts its sheet's.
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Paint)
            end();
        return handled;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose)
            end();
        return QWidget::eventFilter(watched, event);
    }

private:
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        // The benchmark's clock stops here, as at the program's own line.
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    bool m_ended = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    EmptyWindow window;
    window.show();
    if (QCoreApplication::arguments().contains(QStringLiteral("--mapped")))
        window.EndWhenMapped();
    return QApplication::exec();
}
