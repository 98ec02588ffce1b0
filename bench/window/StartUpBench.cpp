// Start-up of the whole program, from process start until its window is mapped (the build
// wzornik-mapped ends itself at the window's first expose) and until the sheet view has been
// painted once (wzornik-first-paint ends itself then), each beside the empty window.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

namespace {

// The program at a start scale in percent (100 starts it without the option), or, at 0, the
// empty window of the same size.
void startUp(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not end by itself");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
void BM_StartUpToFirstPaint(benchmark::State &state)
{
    const int scale = int(state.range(0));
    startUp(state, QStringLiteral(WZORNIK_PROGRAM),
            scale == 100 ? QStringList() : QStringList {"--scale", QString::number(scale)});
}
// 100 and 200 in turn, so both see the same machine.
BENCHMARK(BM_StartUpToFirstPaint)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The window mapped, then the empty window mapped, so both see the same machine.
void BM_StartUpToMappedWindow(benchmark::State &state)
{
    startUp(state, QStringLiteral(WZORNIK_MAPPED_PROGRAM), {});
}
BENCHMARK(BM_StartUpToMappedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EmptyWindowMapped(benchmark::State &state)
{
    startUp(state, QStringLiteral(WZORNIK_EMPTY_WINDOW), {"--mapped"});
}
BENCHMARK(BM_EmptyWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EmptyWindowToFirstPaint(benchmark::State &state)
{
    startUp(state, QStringLiteral(WZORNIK_EMPTY_WINDOW), {});
}
BENCHMARK(BM_EmptyWindowToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
