// Start-up of the whole program, from process start until its window is mapped (the build
// wzornik-mapped says "ready" at the window's first expose, then ends) and until the sheet view
// has been painted once (wzornik-first-paint says so then), each beside the empty window.
//
// Both run on a session bus, as on a desktop. A bare X server has none: then a program's first
// accessibility event starts dbus-launch and waits for it (10-13 ms here), which the empty
// window never reaches before its first expose. Without a bus in the environment the benchmark
// starts one of its own for the whole run.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

// The session bus the programs are given: the environment's, else a private one.
class SessionBus
{
public:
    SessionBus()
    {
        m_address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (!m_address.isEmpty())
            return;
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
        // The bus goes with the benchmark, however that ends.
        m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            std::fprintf(stderr,
                         "no session bus could be started: the programs run without one, "
                         "each first accessibility event waiting for dbus-launch\n");
    }
    ~SessionBus()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    const QString &address() const
    {
        return m_address;
    }

private:
    QProcess m_daemon;
    QString m_address;
};

QProcessEnvironment programEnvironment()
{
    static const SessionBus bus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!bus.address().isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    return environment;
}

// One start of `program`: the seconds until it says it is ready (its window mapped, or its
// sheet painted), and until it has ended by itself; negative when it did neither.
struct Start
{
    double ready = -1;
    double ended = -1;
};

Start timedStart(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    // Start-up ends where the program says so: its teardown is no part of it.
    if (!process.waitForReadyRead(30000) || !process.readAll().startsWith("ready")) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    const double ready = double(clock.nsecsElapsed()) / 1e9;
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return {ready, double(clock.nsecsElapsed()) / 1e9};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The program at a start scale in percent (100 starts it without the option), or, at 0, the
// empty window of the same size.
void startUp(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    for (auto _ : state) {
        const Start start = timedStart(program, arguments);
        if (start.ended < 0) {
            state.SkipWithError("the program did not say it was ready and end by itself");
            return;
        }
        state.SetIterationTime(start.ready);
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

// The window mapped and the empty window mapped in turn, start by start, so that each pair
// sees the same moment of the machine: the time is the window's; `ratio` is the median of the
// pairs' ratios, `empty_ms` the empty window's median, each until the program says its window
// is mapped; `whole_ratio` is the median ratio of the whole processes, teardown included.
void BM_MappedBesideEmptyWindow(benchmark::State &state)
{
    std::vector<double> ratios, empty, wholeRatios;
    bool windowFirst = true;
    for (auto _ : state) {
        // Each goes first in every other pair, so that neither always finds the other's start
        // still warm in the caches.
        Start window;
        Start yardstick;
        if (windowFirst) {
            window = timedStart(QStringLiteral(WZORNIK_MAPPED_PROGRAM), {});
            yardstick = timedStart(QStringLiteral(WZORNIK_EMPTY_WINDOW), {"--mapped"});
        } else {
            yardstick = timedStart(QStringLiteral(WZORNIK_EMPTY_WINDOW), {"--mapped"});
            window = timedStart(QStringLiteral(WZORNIK_MAPPED_PROGRAM), {});
        }
        windowFirst = !windowFirst;
        if (window.ended < 0 || yardstick.ended < 0) {
            state.SkipWithError("a program did not say it was ready and end by itself");
            return;
        }
        state.SetIterationTime(window.ready);
        ratios.push_back(window.ready / yardstick.ready);
        empty.push_back(yardstick.ready * 1e3);
        wholeRatios.push_back(window.ended / yardstick.ended);
    }
    state.counters["ratio"] = median(ratios);
    state.counters["empty_ms"] = median(empty);
    state.counters["whole_ratio"] = median(wholeRatios);
}
BENCHMARK(BM_MappedBesideEmptyWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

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
