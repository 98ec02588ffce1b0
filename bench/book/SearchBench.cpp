// The search core over the built-in sheets.

#include "book/SearchIndex.h"
#include "store/Dane.h"
#include "store/DaneForm.h"
#include "window/KodMenu.h"

#include <QBuffer>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Stores
{
    std::unique_ptr<TDane> dane = std::make_unique<TDane>();
    std::unique_ptr<TDane> dane2 = std::make_unique<TDane>();

    Stores()
    {
        ReadStoresFromForm(
            TMenuGL::EmbeddedForm(),
            {{QStringLiteral("Dane"), dane.get()}, {QStringLiteral("Dane2"), dane2.get()}});
    }

    SearchIndex index()
    {
        TDane *store = dane.get();
        return SearchIndex(store->StoredItems()->Count(), [store](int i) {
            QIODevice *stream = store->ItemByIndex(i)->DataStream();
            auto *buffer = qobject_cast<QBuffer *>(stream);
            return buffer ? buffer->data() : stream->readAll();
        });
    }
};

// The stores as the program reads them at start-up, every item still packed; then the first
// query, which unpacks and reads every sheet.
void BM_FirstUse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto stores = std::make_unique<Stores>();
        SearchIndex index = stores->index();
        state.ResumeTiming();
        benchmark::DoNotOptimize(index.Find(QStringLiteral("s")));
        state.PauseTiming();
        stores.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstUse)->Unit(benchmark::kMillisecond);

// The results list's work at each keystroke of "siła ciężkości", every sheet already read.
void BM_KeystrokeWarm(benchmark::State &state)
{
    Stores stores;
    SearchIndex index = stores.index();
    index.Find(QStringLiteral("x"));
    const QString query = QStringLiteral("siła ciężkości");
    int keystroke = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        keystroke = keystroke % int(query.size()) + 1;
        found += index.Find(query.left(keystroke)).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["core_kB"] = double(index.MemoryUsed()) / 1024.0;
}
BENCHMARK(BM_KeystrokeWarm)->Unit(benchmark::kMicrosecond);

} // namespace
