// The sheet view's load times on a generated sheet of the largest real sheet's size and
// layout (2.6 MB, 18 metafile pictures): with pictures decoded and scaled, text only, and
// a text-only pass over 14.3 MB (all seventeen sheets) against one memchr over the bytes.
#include "SheetGenerator.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/RichTextView.h"
#include "platform/richedit/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

const QByteArray &largestSheet()
{
    static const QByteArray sheet = SheetGenerator::sheet({});
    return sheet;
}

// Seventeen sheets with the real sheets' picture counts, 126 pictures in all.
const QList<QByteArray> &allSheets()
{
    static const QList<QByteArray> sheets = [] {
        const int counts[] = {11, 5, 11, 6, 3, 6, 10, 8, 7, 0, 6, 7, 4, 9, 2, 18, 13};
        QList<QByteArray> out;
        int seed = 1;
        for (int count : counts) {
            SheetGenerator::Options options;
            options.pictures = count;
            options.pictureSizes = {QSize(280, 66)};
            options.seed = seed++;
            out.append(SheetGenerator::sheet(options));
        }
        return out;
    }();
    return sheets;
}

void fullLoad(benchmark::State &state)
{
    const QByteArray &sheet = largestSheet();
    for (auto _ : state) {
        QTextDocument document;
        RtfReader::read(sheet, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size());
    state.counters["bytes"] = double(sheet.size());
}

void textOnlyLoad(benchmark::State &state)
{
    const QByteArray &sheet = largestSheet();
    RtfReadOptions options;
    options.allowObjects = false;
    for (auto _ : state) {
        QTextDocument document;
        RtfReader::read(sheet, document, options);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size());
}

void textOnlyAllSheets(benchmark::State &state)
{
    const QList<QByteArray> &sheets = allSheets();
    int64_t total = 0;
    for (const QByteArray &s : sheets)
        total += s.size();
    RtfReadOptions options;
    options.allowObjects = false;
    for (auto _ : state) {
        for (const QByteArray &sheet : sheets) {
            QTextDocument document;
            RtfReader::read(sheet, document, options);
            benchmark::DoNotOptimize(document.characterCount());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
    state.counters["bytes"] = double(total);
}

void memchrAllSheets(benchmark::State &state)
{
    const QList<QByteArray> &sheets = allSheets();
    int64_t total = 0;
    for (const QByteArray &s : sheets)
        total += s.size();
    for (auto _ : state) {
        for (const QByteArray &sheet : sheets) {
            // A byte no sheet holds: memchr reads every byte.
            benchmark::DoNotOptimize(std::memchr(sheet.constData(), 0x01, size_t(sheet.size())));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
}

// What the user waits for: the sheet view loads the sheet and lays it out.
void viewLoad(benchmark::State &state)
{
    QByteArray sheet = largestSheet();
    RichTextView view;
    view.resize(284, 172);
    for (auto _ : state) {
        QBuffer buffer(&sheet);
        buffer.open(QIODevice::ReadOnly);
        view.Lines().Clear();
        view.Lines().LoadFromStream(buffer);
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
    }
}

BENCHMARK(fullLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(viewLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(textOnlyLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(textOnlyAllSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(memchrAllSheets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
