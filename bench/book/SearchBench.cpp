// The search core over the built-in sheets.

#include "book/Book.h"
#include "book/SearchIndex.h"
#include "book/StoreBook.h"
#include "platform/richedit/RtfTokenizer.h"
#include "store/Dane.h"
#include "store/DaneForm.h"
#include "window/KodMenu.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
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

    // As the book makes it: the items unpacked on several threads at once.
    SearchIndex index(SearchIndex::Loading loading = SearchIndex::Loading::Concurrent)
    {
        TDane *store = dane.get();
        return SearchIndex(
            store->StoredItems()->Count(),
            [store](int i) {
                QIODevice *stream = store->ItemByIndex(i)->DataStream();
                auto *buffer = qobject_cast<QBuffer *>(stream);
                return buffer ? buffer->data() : stream->readAll();
            },
            {}, loading);
    }
};

// The committed sheets' bytes, as the store unpacks them: the topics and the about sheet.
const std::vector<QByteArray> &committedSheets()
{
    static const std::vector<QByteArray> sheets = [] {
        std::vector<QByteArray> out;
        const QDir folder(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets"));
        for (const QFileInfo &info : folder.entryInfoList({QStringLiteral("*.rtf")}, QDir::Files)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                out.push_back(file.readAll());
        }
        return out;
    }();
    return sheets;
}

void countCommittedBytes(benchmark::State &state)
{
    int64_t total = 0;
    for (const QByteArray &sheet : committedSheets())
        total += sheet.size();
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
    state.counters["bytes"] = double(total);
    state.counters["sheets"] = double(committedSheets().size());
}

// The text-only pass that fills the book's search: every committed sheet read into a fresh
// index, its text kept with its headings, raised runs and lowered and folded copies.
void BM_TextPassCommittedSheets(benchmark::State &state)
{
    const std::vector<QByteArray> &sheets = committedSheets();
    for (auto _ : state) {
        SearchIndex index(int(sheets.size()), [&sheets](int i) { return sheets[std::size_t(i)]; });
        for (int i = 0; i < index.Count(); ++i)
            benchmark::DoNotOptimize(index.Sheet(i).text.size());
    }
    countCommittedBytes(state);
}
BENCHMARK(BM_TextPassCommittedSheets)->Unit(benchmark::kMillisecond);

// The floor of that pass: one memchr over the same bytes, for a byte no sheet holds.
void BM_MemchrCommittedSheets(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QByteArray &sheet : committedSheets())
            benchmark::DoNotOptimize(std::memchr(sheet.constData(), 0x01, size_t(sheet.size())));
    }
    countCommittedBytes(state);
}
BENCHMARK(BM_MemchrCommittedSheets)->Unit(benchmark::kMillisecond);

// The reader's byte scan alone over the same bytes: every '{', '}' and '\\' found in turn.
void BM_ScanCommittedSheets(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QByteArray &sheet : committedSheets()) {
            const std::string_view bytes(sheet.constData(), size_t(sheet.size()));
            size_t found = 0;
            for (size_t at = RtfTokenizer::findSpecial(bytes, 0); at < bytes.size();
                 at = RtfTokenizer::findSpecial(bytes, at + 1))
                ++found;
            benchmark::DoNotOptimize(found);
        }
    }
    countCommittedBytes(state);
}
BENCHMARK(BM_ScanCommittedSheets)->Unit(benchmark::kMillisecond);

// The reader's group skip alone over the same bytes: each sheet stepped over as one group, as
// the pass steps over each picture, its legend and computable form with it.
void BM_SkipCommittedSheets(benchmark::State &state)
{
    const auto skip = RtfTokenizer::groupEndPaths().back().find; // the one the reader takes
    for (auto _ : state) {
        for (const QByteArray &sheet : committedSheets()) {
            const std::string_view bytes(sheet.constData(), size_t(sheet.size()));
            benchmark::DoNotOptimize(skip(bytes, 1));
        }
    }
    countCommittedBytes(state);
}
BENCHMARK(BM_SkipCommittedSheets)->Unit(benchmark::kMillisecond);

// One sheet of 176 kB, whose bytes stay in the core's own cache from one pass to the next: the
// pass's own work against memchr's, whatever other programs do with the shared cache.
const QByteArray &hotSheet()
{
    static const QByteArray sheet = [] {
        QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/Ruch po okręgu.rtf"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return sheet;
}

void BM_TextPassHotSheet(benchmark::State &state)
{
    const QByteArray &sheet = hotSheet();
    for (auto _ : state) {
        SearchIndex index(1, [&sheet](int) { return sheet; });
        benchmark::DoNotOptimize(index.Sheet(0).text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size());
}
BENCHMARK(BM_TextPassHotSheet)->Unit(benchmark::kMicrosecond);

void BM_MemchrHotSheet(benchmark::State &state)
{
    const QByteArray &sheet = hotSheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(sheet.constData(), 0x01, size_t(sheet.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size());
}
BENCHMARK(BM_MemchrHotSheet)->Unit(benchmark::kMicrosecond);

void BM_SkipHotSheet(benchmark::State &state)
{
    const QByteArray &sheet = hotSheet();
    const std::string_view bytes(sheet.constData(), size_t(sheet.size()));
    const auto skip = RtfTokenizer::groupEndPaths().back().find;
    for (auto _ : state)
        benchmark::DoNotOptimize(skip(bytes, 1));
    state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size());
}
BENCHMARK(BM_SkipHotSheet)->Unit(benchmark::kMicrosecond);

// memchr and the skip as above, each sweep after 1 ms away from the bytes (not timed), as the
// pass reads each byte again only a whole pass later: on a machine shared with other programs,
// part of the 19 MB has left the shared cache by then.
void awayOneMillisecond(benchmark::State &state)
{
    state.PauseTiming();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() < until) { }
    state.ResumeTiming();
}

void BM_MemchrCommittedSheetsAfterPause(benchmark::State &state)
{
    for (auto _ : state) {
        awayOneMillisecond(state);
        for (const QByteArray &sheet : committedSheets())
            benchmark::DoNotOptimize(std::memchr(sheet.constData(), 0x01, size_t(sheet.size())));
    }
    countCommittedBytes(state);
}
BENCHMARK(BM_MemchrCommittedSheetsAfterPause)->Unit(benchmark::kMillisecond);

void BM_SkipCommittedSheetsAfterPause(benchmark::State &state)
{
    const auto skip = RtfTokenizer::groupEndPaths().back().find;
    for (auto _ : state) {
        awayOneMillisecond(state);
        for (const QByteArray &sheet : committedSheets()) {
            const std::string_view bytes(sheet.constData(), size_t(sheet.size()));
            benchmark::DoNotOptimize(skip(bytes, 1));
        }
    }
    countCommittedBytes(state);
}
BENCHMARK(BM_SkipCommittedSheetsAfterPause)->Unit(benchmark::kMillisecond);

// The stores as the program reads them at start-up, every item still packed; then the first
// query, which unpacks and reads every sheet: at once on several threads as the book does it
// (0), and one at a time (1).
void BM_FirstUse(benchmark::State &state)
{
    const auto loading =
        state.range(0) == 0 ? SearchIndex::Loading::Concurrent : SearchIndex::Loading::OneAtATime;
    for (auto _ : state) {
        state.PauseTiming();
        auto stores = std::make_unique<Stores>();
        SearchIndex index = stores->index(loading);
        state.ResumeTiming();
        benchmark::DoNotOptimize(index.Find(QStringLiteral("s")));
        state.PauseTiming();
        stores.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstUse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// What one keystroke of the results as you type asks of the book: the occurrences in the
// sheets' text, and the formulas by their quantities' names and linear texts.
std::size_t resultsFor(Book &book, const QString &query)
{
    return book.Search().Find(query).size() + book.Search().FindFormulas(query).size();
}

// The first query of a run with the legends searched too: every item unpacked, read text-only
// for the text and read once more for its formulas' quantities.
void BM_FirstUseWithQuantities(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto stores = std::make_unique<Stores>();
        auto book = std::make_unique<Book>(StoreSource(*stores->dane, *stores->dane2));
        state.ResumeTiming();
        benchmark::DoNotOptimize(resultsFor(*book, QStringLiteral("ład")));
        state.PauseTiming();
        book.reset();
        stores.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstUseWithQuantities)->Unit(benchmark::kMillisecond);

// A keystroke of "ładunek elektryczny" with the legends searched too, every sheet read.
void BM_KeystrokeWithQuantitiesWarm(benchmark::State &state)
{
    Stores stores;
    Book book(StoreSource(*stores.dane, *stores.dane2));
    resultsFor(book, QStringLiteral("xyz"));
    const QString query = QStringLiteral("ładunek elektryczny");
    int keystroke = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        keystroke = keystroke % int(query.size()) + 1;
        found += resultsFor(book, query.left(keystroke));
    }
    benchmark::DoNotOptimize(found);
    state.counters["core_kB"] = double(book.Search().MemoryUsed()) / 1024.0;
}
BENCHMARK(BM_KeystrokeWithQuantitiesWarm)->Unit(benchmark::kMicrosecond);

} // namespace
