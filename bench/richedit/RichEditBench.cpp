// The sheet view's load times on a generated sheet of the largest real sheet's size and
// layout (2.6 MB, 18 metafile pictures): with pictures decoded and scaled, text only, and
// a text-only pass over 14.3 MB (all seventeen sheets) against one memchr over the bytes.
// The same with dense pictures (a 4x PNG in \shppict before each metafile), generated and
// as the sheets in content/sheets hold them.
#include "SheetGenerator.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richview/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

const QByteArray &largestSheet()
{
    static const QByteArray sheet = SheetGenerator::sheet({});
    return sheet;
}

const QByteArray &largestDenseSheet()
{
    static const QByteArray sheet = [] {
        SheetGenerator::Options options;
        options.dense = true;
        return SheetGenerator::sheet(options);
    }();
    return sheet;
}

// The sheets as built into the program, largest first.
const QList<QByteArray> &contentSheets()
{
    static const QList<QByteArray> sheets = [] {
        QList<QByteArray> out;
        const QDir dir(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets"));
        for (const QFileInfo &info :
             dir.entryInfoList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Size)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                out.append(file.readAll());
        }
        return out;
    }();
    return sheets;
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

void load(benchmark::State &state, const QByteArray &sheet, const RtfReadOptions &options)
{
    for (auto _ : state) {
        QTextDocument document;
        RtfReader::read(sheet, document, options);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size());
    state.counters["bytes"] = double(sheet.size());
}

RtfReadOptions textOnly()
{
    RtfReadOptions options;
    options.allowObjects = false;
    return options;
}

// As the view reads: each PNG checked, decoded only when it is drawn.
RtfReadOptions asTheView()
{
    RtfReadOptions options;
    options.decodePngWhenDrawn = true;
    return options;
}

void fullLoadDense(benchmark::State &state)
{
    load(state, largestDenseSheet(), asTheView());
}

// Every PNG decoded and scaled at load, for comparison.
void fullLoadDenseDecodingAll(benchmark::State &state)
{
    load(state, largestDenseSheet(), {});
}

// Loaded into the view, laid out and painted once: the pictures in sight are decoded.
void viewLoadAndPaintDense(benchmark::State &state)
{
    QByteArray sheet = largestDenseSheet();
    RichTextView view;
    view.resize(284, 172);
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QBuffer buffer(&sheet);
        buffer.open(QIODevice::ReadOnly);
        view.Lines().Clear();
        view.Lines().LoadFromStream(buffer);
        view.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

void textOnlyLoadDense(benchmark::State &state)
{
    load(state, largestDenseSheet(), textOnly());
}

void fullLoadLargestContentSheet(benchmark::State &state)
{
    if (contentSheets().isEmpty()) {
        state.SkipWithError("no sheets in content/sheets");
        return;
    }
    load(state, contentSheets().first(), asTheView());
}

// The search's pass: every sheet of the content text-only, against memchr over the same bytes.
void textOnlyContentSheets(benchmark::State &state)
{
    int64_t total = 0;
    for (const QByteArray &s : contentSheets())
        total += s.size();
    const RtfReadOptions options = textOnly();
    for (auto _ : state) {
        for (const QByteArray &sheet : contentSheets()) {
            QTextDocument document;
            RtfReader::read(sheet, document, options);
            benchmark::DoNotOptimize(document.characterCount());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
    state.counters["bytes"] = double(total);
    state.counters["sheets"] = double(contentSheets().size());
}

void memchrContentSheets(benchmark::State &state)
{
    int64_t total = 0;
    for (const QByteArray &s : contentSheets())
        total += s.size();
    for (auto _ : state) {
        for (const QByteArray &sheet : contentSheets())
            benchmark::DoNotOptimize(std::memchr(sheet.constData(), 0x01, size_t(sheet.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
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
BENCHMARK(fullLoadDense)->Unit(benchmark::kMillisecond);
BENCHMARK(fullLoadDenseDecodingAll)->Unit(benchmark::kMillisecond);
BENCHMARK(viewLoadAndPaintDense)->Unit(benchmark::kMillisecond);
BENCHMARK(textOnlyLoadDense)->Unit(benchmark::kMicrosecond);
BENCHMARK(fullLoadLargestContentSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(textOnlyContentSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(memchrContentSheets)->Unit(benchmark::kMillisecond);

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
