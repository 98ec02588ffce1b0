// The program entry: the application, its main window made from the form resource, the event
// loop, and a clean end.

#include "platform/core/Exception.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richview/RichTextView.h"
#include "window/BookPdfCommand.h"
#include "window/CommandLine.h"
#include "window/FontWarmUp.h"
#include "window/KodMenu.h"
#include "window/QtTranslations.h"
#include "window/TerminationSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

#if defined(WZORNIK_QUIT_AFTER_FIRST_PAINT) || defined(WZORNIK_QUIT_WHEN_MAPPED)
// Only in the start-up benchmark's builds of the program (bench/window): it says "ready" on its
// output and ends as soon as the sheet view has been painted once, or as soon as the window is
// mapped (its first expose). The benchmark's clock stops at that line, not at the process's end,
// which takes the window down first. The shipped program has no such hook.
class QuitAfterFirstPaint : public QObject
{
public:
    explicit QuitAfterFirstPaint(QObject *parent, QEvent::Type until = QEvent::Paint)
        : QObject(parent)
        , m_until(until)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != m_until)
            return QObject::eventFilter(watched, event);
        watched->removeEventFilter(this);
        // A paint is counted once it is done: it is delivered here, then the line is said. An
        // expose is counted as it arrives: the window is mapped.
        if (m_until == QEvent::Paint)
            QCoreApplication::sendEvent(watched, event);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return m_until == QEvent::Paint;
    }

private:
    QEvent::Type m_until;
};
#endif

// Qt 6.4's Wayland client can hang in its own teardown: the display's destructor waits for its
// event thread, which may stay blocked in wl_display_read_events for good. So under Wayland the
// process ends without that teardown, once the window has gone its own way (its destruction
// handler, its children in order) and the output streams are flushed. Nothing else is left to
// write: the program keeps no settings and finishes every file before the event loop ends. What
// the window asked of the compositor last goes with the connection, which the compositor cleans
// up as the process ends; a round trip to send it would wait on the same blocked reader.
bool EndsWithoutPlatformTeardown()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

[[noreturn]] void EndWithoutPlatformTeardown(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

void reportStartFailure(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Wzornik"),
                          QStringLiteral("Nie można utworzyć okna programu.\n\n") + message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before QApplication, which needs a display: --help and --version answer without one,
    // and a wrong argument ends the start before any window.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const StartRequest request = ReadCommandLine(arguments);
    switch (request.action) {
    case StartRequest::Action::ShowHelp:
    case StartRequest::Action::ShowVersion:
        PrintAnswer(request);
        return 0;
    case StartRequest::Action::Refuse:
        PrintAnswer(request);
        return 2;
    case StartRequest::Action::Run:
        break;
    case StartRequest::Action::WritePdf: {
#ifndef Q_OS_WIN
        // No display is needed to write a file: Qt's offscreen platform, with the system's
        // fonts as the window has them. (Windows' own platform needs no display either, and
        // its offscreen one has no fonts.)
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Wzornik"));
        InstallFontSubstitutes();
        return WritePdfFromCommandLine(request);
    }
    }

    // Before the application object: the fonts' configuration is read while it starts.
    const FontWarmUp fontWarmUp;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wzornik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wzornik"));
    QApplication::setApplicationVersion(ShortVersion());
    QApplication::setDesktopFileName(QStringLiteral("org.example.Wzornik"));
    InstallFontSubstitutes();
    InstallQtTranslations(application);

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
    window->SetScale(request.scale);

#ifdef WZORNIK_QUIT_AFTER_FIRST_PAINT
    window->Scena->viewport()->installEventFilter(new QuitAfterFirstPaint(window.get()));
#endif

    CloseOnTerminationSignals(*window);
    window->ShowCentred();
#ifdef WZORNIK_QUIT_WHEN_MAPPED
    window->windowHandle()->installEventFilter(
        new QuitAfterFirstPaint(window.get(), QEvent::Expose));
#endif
    const int status = QApplication::exec();
    // The window goes before the application: its destruction handler frees the buttons first.
    window.reset();
    if (EndsWithoutPlatformTeardown())
        EndWithoutPlatformTeardown(status);
    return status;
}
