// The whole book as one PDF file: every topic read from the embedded stores, laid out with the
// title page, contents, headers and footers, written through the checked temporary file; and
// `wzornik --pdf FILE` as a whole process on Qt's offscreen platform, start-up included.

#include "book/StoreBook.h"
#include "window/KodMenu.h"
#include "window/PagePrinting.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void WholeBookInProcess(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zbior.pdf"));
    const QByteArray form = TMenuGL::EmbeddedForm();
    qint64 bytes = 0;
    for (auto _ : state) {
        FormBook book(form);
        TopicsToPrint topics = BookToPrint(book.TheBook());
        const PdfSaveResult result = WriteTopicsPdf(topics, {true, true, BookTitle()}, path);
        if (!result.saved)
            state.SkipWithError(result.reason.toUtf8().constData());
        bytes = QFileInfo(path).size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(WholeBookInProcess)->Unit(benchmark::kMillisecond);

void WholeBookCommandLine(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zbior.pdf"));
    for (auto _ : state) {
        QProcess program;
        program.start(QStringLiteral(WZORNIK_PROGRAM), {QStringLiteral("--pdf"), path});
        if (!program.waitForFinished(60000) || program.exitCode() != 0)
            state.SkipWithError("wzornik --pdf failed");
    }
}
BENCHMARK(WholeBookCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
