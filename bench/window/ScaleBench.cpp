// The window larger: a zoom step (layout and new art), the art alone at each density, and
// memory once every topic has been shown at 300 %.

#include "platform/widgets/ChangeReportingList.h"
#include "window/KodMenu.h"
#include "window/WindowArt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// One step from 250 % to 300 %, until the window has been painted at the new size; the step
// back down is not timed. The screen must hold the window at 300 % (1434 × 897), or the zoom
// stops short and nothing is measured: the offscreen platform's screen is 800 × 600, so run it
// on an X server with a large screen.
void BM_ZoomStepTo300(benchmark::State &state)
{
    TMenuGL window;
    window.ShowCentred();
    window.SetScale(300);
    QApplication::processEvents();
    if (window.ScalePercent() != 300) {
        state.SkipWithError("the screen is too small for the window at 300 %");
        return;
    }
    window.SetScale(250);
    QApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.SetScale(300);
        window.repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        window.SetScale(250);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ZoomStepTo300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The art alone (background, button strip, topic icon) at a density, in percent.
void BM_ArtAtDensity(benchmark::State &state)
{
    const QImage background(QStringLiteral(":/pictures/Tlo.bmp"));
    const qreal density = qreal(state.range(0)) / 100;
    for (auto _ : state) {
        WindowArt art(background, density, 1.0);
        benchmark::DoNotOptimize(art.Background());
    }
}
BENCHMARK(BM_ArtAtDensity)
    ->Arg(125)
    ->Arg(150)
    ->Arg(200)
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond);

// Resident memory of the window at 300 % once every topic has been shown.
void BM_ResidentAfterEveryTopicAt300(benchmark::State &state)
{
    for (auto _ : state) {
        TMenuGL window;
        window.SetScale(300);
        window.ShowCentred();
        for (int i = 0; i < window.Menu->count(); ++i) {
            window.Menu->setCurrentRow(i);
            QApplication::processEvents();
        }
        state.counters["resident_MB"] = residentMegabytes();
    }
}
BENCHMARK(BM_ResidentAfterEveryTopicAt300)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
