// Run: build/bench/store/bench_store
#include "store/DaneForm.h"
#include "tests/store/SheetLikeDocument.h"
#include "tests/store/StoreTestSupport.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The largest sheet's length.
constexpr qsizetype LargeSheet = 2607897;

// The content set's documents: 17 topic sheets and the about sheet, by length.
const qsizetype ProductSizes[] = {1078363, 760053,  1539294, 977098,  129538, 591848,
                                  1133843, 1126479, 550670,  884,     713598, 760193,
                                  447917,  758363,  161753,  2607897, 928117, 42714};

// Packs the sheet on the first call and keeps it for the rest of the run. Both unpacking
// benchmarks call this before their loops, so they work on the same stream and the packing is not
// timed.
const QByteArray &largePacked()
{
    static const QByteArray packed = packedContent(SheetLikeDocument(LargeSheet, 21), 9);
    return packed;
}

// The first DataStream of an item holding the large sheet packed at level 9.
void BM_FirstDataStream(benchmark::State &state)
{
    const QByteArray &packed = largePacked();
    for (auto _ : state) {
        // Each pass needs a new store and item, because only an item's first DataStream is to be
        // measured; the setup stays off the clock.
        state.PauseTiming();
        auto store = std::make_unique<TDane>();
        TDaneItem *item = store->StoredItems()->Add();
        putRawContent(*item, packed, clMax);
        state.ResumeTiming();
        benchmark::DoNotOptimize(item->DataStream());
        state.PauseTiming();
        // The store is destroyed while the clock is stopped, so freeing the document does not
        // count.
        store.reset();
        state.ResumeTiming();
    }
    // Counts unpacked bytes, as BM_ZlibUncompress does, so the two rates can be compared directly.
    state.SetBytesProcessed(state.iterations() * LargeSheet);
    state.counters["packed_bytes"] = double(packed.size());
}
BENCHMARK(BM_FirstDataStream)->Unit(benchmark::kMillisecond);

// zlib's one-shot uncompress of the same stream into a buffer of the right size.
void BM_ZlibUncompress(benchmark::State &state)
{
    const QByteArray &packed = largePacked();
    for (auto _ : state) {
        // uncompress takes the buffer's capacity in size and overwrites it with the length
        // produced, so it is set again on each pass.
        uLongf size = uLongf(LargeSheet + 4);
        // The allocation is timed too, but new leaves the bytes uninitialised, so no clearing is
        // added.
        std::unique_ptr<Bytef[]> out(new Bytef[size]);
        const int result =
            uncompress(out.get(), &size, reinterpret_cast<const Bytef *>(packed.constData()),
                       uLong(packed.size()));
        if (result != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(state.iterations() * LargeSheet);
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

// Reading a whole form resource with 18 packed items of the product's sizes.
void BM_ReadForm(benchmark::State &state)
{
    TDane dane, dane2;
    std::uint32_t seed = 100;
    for (const qsizetype size : ProductSizes) {
        // The item of 42714 bytes goes into the second store, the other 17 into the first.
        TDane &store = size == 42714 ? dane2 : dane;
        TDaneItem *item = store.StoredItems()->Add();
        item->SetCompression(clMax);
        // The seed advances with each item, 100 to 117, so the documents do not share one seed.
        QByteArray document = SheetLikeDocument(size, seed++);
        QBuffer source(&document);
        source.open(QIODevice::ReadOnly);
        item->LoadFromStream(&source);
    }
    const QByteArray form =
        WriteStoresForm({{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
    for (auto _ : state) {
        // Fresh stores on each pass keep items from piling up; making and destroying them is part
        // of the time.
        TDane readDane, readDane2;
        ReadStoresFromForm(
            form, {{QStringLiteral("Dane"), &readDane}, {QStringLiteral("Dane2"), &readDane2}});
        benchmark::DoNotOptimize(readDane.Size());
    }
    // The rate here is over the form's own bytes, not the unpacked documents.
    state.SetBytesProcessed(state.iterations() * form.size());
    state.counters["form_bytes"] = double(form.size());
}
BENCHMARK(BM_ReadForm)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
