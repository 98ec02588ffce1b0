// The program entry: the application, its main window made from the form resource, the event
// loop, and a clean end.

#include "platform/core/Exception.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/RichTextView.h"
#include "window/FormScale.h"
#include "window/KodMenu.h"
#include "window/TerminationSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

#ifdef WZORNIK_QUIT_AFTER_FIRST_PAINT
// Only in the start-up benchmark's build of the program (bench/window): it ends as soon as the
// sheet view has been painted once. The shipped program has no such hook.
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
#endif

// The one option: `--scale PERCENT`, the window's start scale, one of the zoom steps. Any other
// argument is left alone, as it always was; a scale that is no step ends the start with a
// message.
bool readStartScale(const QStringList &arguments, int &percent)
{
    QCommandLineParser parser;
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Start at PERCENT of the window's size."),
                                   QStringLiteral("PERCENT"));
    parser.addOption(scale);
    // Unknown options make parse() fail, but the options it knows are still read.
    parser.parse(arguments);
    if (!parser.isSet(scale))
        return true;
    bool number = false;
    percent = parser.value(scale).toInt(&number);
    if (number && Form::IsScaleStep(percent))
        return true;
    QStringList steps;
    for (int step : Form::ScaleSteps)
        steps.append(QString::number(step));
    std::fprintf(stderr, "Wzornik: --scale %s: the scale is one of %s (percent)\n",
                 qPrintable(parser.value(scale)), qPrintable(steps.join(QStringLiteral(", "))));
    return false;
}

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
    int startScale = Form::OriginalScale;
    if (!readStartScale(QApplication::arguments(), startScale))
        return 2;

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
    window->SetScale(startScale);

#ifdef WZORNIK_QUIT_AFTER_FIRST_PAINT
    window->Scena->viewport()->installEventFilter(new QuitAfterFirstPaint(window.get()));
#endif

    CloseOnTerminationSignals(*window);
    window->ShowCentred();
    const int status = QApplication::exec();
    // The window goes before the application: its destruction handler frees the buttons first.
    window.reset();
    return status;
}
