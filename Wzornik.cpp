// The program entry: the application, its main window made from the form resource, the event
// loop, and a clean end.

#include "platform/core/Exception.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/RichTextView.h"
#include "window/KodMenu.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace {

// For timing start-up only: with WZORNIK_EXIT_AFTER_FIRST_PAINT=1 the program ends as soon as
// the sheet view has been painted once.
class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

void reportStartFailure(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Wzornik"),
                          QStringLiteral("Nie można utworzyć okna programu.\n\n") + message);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wzornik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wzornik"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Wzornik"));
    InstallFontSubstitutes();

    std::unique_ptr<TMenuGL> window;
    try {
        window = std::make_unique<TMenuGL>();
    } catch (const Exception &error) {
        reportStartFailure(error.message());
        return 1;
    } catch (const std::exception &error) {
        reportStartFailure(QString::fromLocal8Bit(error.what()));
        return 1;
    }
    QApplication::setWindowIcon(window->windowIcon());

    if (qEnvironmentVariableIntValue("WZORNIK_EXIT_AFTER_FIRST_PAINT") == 1)
        window->Scena->viewport()->installEventFilter(new QuitAfterFirstPaint(window.get()));

    window->ShowCentred();
    const int status = QApplication::exec();
    // The window goes before the application: its destruction handler frees the buttons first.
    window.reset();
    return status;
}
