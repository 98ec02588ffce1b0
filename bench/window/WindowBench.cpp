// Topic changes, memory once every topic has been shown, and searches, in the real window over
// the built-in form resource.

#include "book/SearchText.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "store/Dane.h"
#include "window/KodMenu.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

int largestTopic(const TMenuGL &window)
{
    int largest = 0;
    for (int i = 1; i < window.Dane->StoredItems()->Count(); ++i) {
        if (window.Dane->ItemByIndex(i)->FileSize() > window.Dane->ItemByIndex(largest)->FileSize())
            largest = i;
    }
    return largest;
}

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

// One display of the largest sheet, the first time (it is unpacked) in a fresh window.
void BM_ShowLargestSheetFirstTime(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TMenuGL>();
        QListWidgetItem *entry = window->Menu->item(largestTopic(*window));
        state.ResumeTiming();
        window->MenuChange(entry);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowLargestSheetFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5);

// Later displays of the largest sheet: already unpacked.
void BM_ShowLargestSheetLater(benchmark::State &state)
{
    TMenuGL window;
    QListWidgetItem *entry = window.Menu->item(largestTopic(window));
    window.MenuChange(entry);
    for (auto _ : state)
        window.MenuChange(entry);
}
BENCHMARK(BM_ShowLargestSheetLater)->Unit(benchmark::kMillisecond);

// A user's choice between the first topic and the largest: the list reports the old entry's
// loss and the new one's gain, so both sheets are loaded.
void BM_ChooseBetweenFirstAndLargest(benchmark::State &state)
{
    TMenuGL window;
    const int largest = largestTopic(window);
    window.Menu->setCurrentRow(largest);
    window.Menu->setCurrentRow(0);
    int row = largest;
    for (auto _ : state) {
        window.Menu->setCurrentRow(row);
        row = row == 0 ? largest : 0;
    }
}
BENCHMARK(BM_ChooseBetweenFirstAndLargest)->Unit(benchmark::kMillisecond);

// Resident memory of the shown window once every topic has been shown (and so unpacked).
void BM_ResidentAfterEveryTopic(benchmark::State &state)
{
    for (auto _ : state) {
        TMenuGL window;
        window.ShowCentred();
        for (int i = 0; i < window.Menu->count(); ++i) {
            window.Menu->setCurrentRow(i);
            QApplication::processEvents();
        }
        state.counters["resident_MB"] = residentMegabytes();
    }
}
BENCHMARK(BM_ResidentAfterEveryTopic)->Unit(benchmark::kMillisecond)->Iterations(1);

void search(TMenuGL &window, const QString &query)
{
    window.EdSzukaj->setText(query);
    window.PkSzukajWzoruClick();
}

const QString NoMatch = QStringLiteral("qqzzxx nie ma");

// A search without a match in a fresh window: every sheet is unpacked on the way.
void BM_SearchNoMatchFirst(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TMenuGL>();
        state.ResumeTiming();
        search(*window, NoMatch);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchNoMatchFirst)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchNoMatchLater(benchmark::State &state)
{
    TMenuGL window;
    search(window, NoMatch);
    for (auto _ : state)
        search(window, NoMatch);
}
BENCHMARK(BM_SearchNoMatchLater)->Unit(benchmark::kMillisecond);

// A word of the last sheet that no earlier sheet holds.
QString wordOnlyInLastSheet(TMenuGL &window)
{
    QStringList texts;
    for (int i = 0; i < window.Dane->StoredItems()->Count(); ++i) {
        window.RESzukaj->Lines().Clear();
        window.RESzukaj->Lines().LoadFromStream(*window.Dane->ItemByIndex(i)->DataStream());
        texts.append(LowerKeepingLength(window.RESzukaj->Text()));
    }
    const QString last = texts.takeLast();
    static const QRegularExpression words(QStringLiteral("\\w{6,}"));
    for (const QRegularExpressionMatch &match : words.globalMatch(last)) {
        const QString word = match.captured();
        if (std::none_of(texts.begin(), texts.end(),
                         [&](const QString &text) { return text.contains(word); }))
            return word;
    }
    return {};
}

void BM_SearchMatchInLastSheet(benchmark::State &state)
{
    TMenuGL window;
    const QString word = wordOnlyInLastSheet(window);
    if (word.isEmpty()) {
        state.SkipWithError("no word is only in the last sheet");
        return;
    }
    for (auto _ : state)
        search(window, word);
    state.SetLabel(word.toStdString());
}
BENCHMARK(BM_SearchMatchInLastSheet)->Unit(benchmark::kMillisecond);

} // namespace
