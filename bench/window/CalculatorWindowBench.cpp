// The calculator in the real window over the built-in form resource: "Oblicz…" opened on
// Coulomb's law the first time (the window made, the constants read, the form read from the
// sheet) and again, a recomputation after one keystroke, and the packed topic store that
// carries every rearrangement with its picture.

#include "book/Book.h"
#include "platform/richview/RichTextView.h"
#include "window/CalculatorWindow.h"
#include "window/KodMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <memory>
#include <zlib.h>

namespace {

// A window with Elektrostatyka shown and Coulomb's law selected.
std::unique_ptr<TMenuGL> windowOnCoulomb()
{
    auto window = std::make_unique<TMenuGL>();
    window->show();
    QApplication::processEvents();
    const int topic = window->TheBook().TopicTitled(QStringLiteral("Elektrostatyka"));
    window->ShowSheet(topic, true);
    for (const Formula &f : window->TheBook().Formulas(topic)) {
        if (f.hasComputable()) {
            window->Scena->SetSelStart(f.position);
            window->Scena->SetSelLength(1);
            break;
        }
    }
    return window;
}

void BM_OpenCalculatorFirstTime(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = windowOnCoulomb();
        state.ResumeTiming();
        window->CalculateCommand();
        QApplication::processEvents();
        state.PauseTiming();
        if (!window->Calculator() || !window->Calculator()->isVisible())
            state.SkipWithError("the calculator did not open");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCalculatorFirstTime)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenCalculatorAgain(benchmark::State &state)
{
    auto window = windowOnCoulomb();
    window->CalculateCommand();
    for (auto _ : state) {
        window->Calculator()->close();
        window->CalculateCommand();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenCalculatorAgain)->Unit(benchmark::kMillisecond);

// One key typed into a field (and the next one taking it back): the result computed again.
void BM_RecomputeAfterKeystroke(benchmark::State &state)
{
    auto window = windowOnCoulomb();
    window->CalculateCommand();
    CalculatorWindow *calculator = window->Calculator();
    calculator->ChooseUnknown(QStringLiteral("r"));
    calculator->Field(QStringLiteral("F"))->setText(QStringLiteral("0,5"));
    calculator->Field(QStringLiteral("q1"))->setText(QStringLiteral("2e-6"));
    QLineEdit *q2 = calculator->Field(QStringLiteral("q2"));
    q2->setText(QStringLiteral("3e-6"));
    q2->setFocus();
    bool typed = false;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, typed ? Qt::Key_Backspace : Qt::Key_5, Qt::NoModifier,
                        typed ? QString() : QStringLiteral("5"));
        QApplication::sendEvent(q2, &press);
        typed = !typed;
    }
    if (calculator->ResultText().isEmpty())
        state.SkipWithError("no result");
}
BENCHMARK(BM_RecomputeAfterKeystroke)->Unit(benchmark::kMicrosecond);

// Not a time: the topic store's sheets packed with zlib at level 9, as the store packs them.
void BM_PackedTopicStore(benchmark::State &state)
{
    const auto window = std::make_unique<TMenuGL>();
    Book &book = window->TheBook();
    double packed = 0, unpacked = 0;
    for (auto _ : state) {
        packed = unpacked = 0;
        for (int i = 0; i < book.TopicCount(); ++i) {
            const QByteArray sheet = book.Document(i);
            uLongf length = compressBound(uLong(sheet.size()));
            QByteArray out(qsizetype(length), Qt::Uninitialized);
            compress2(reinterpret_cast<Bytef *>(out.data()), &length,
                      reinterpret_cast<const Bytef *>(sheet.constData()), uLong(sheet.size()), 9);
            packed += double(length);
            unpacked += double(sheet.size());
        }
    }
    state.counters["packed_MB"] = packed / 1e6;
    state.counters["sheets_MB"] = unpacked / 1e6;
}
BENCHMARK(BM_PackedTopicStore)->Iterations(1);

} // namespace
