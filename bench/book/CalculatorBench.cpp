// The calculator core's recomputation, as a keystroke in a field makes it, over the committed
// forms (content/sources/rearrangements.txt): a closed form, and the numeric solve at its
// usual and at its longest (no root: the whole range scanned).

#include "book/Calculator.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using Inputs = QHash<QString, CalculatorInput>;

const ComputableFormula &committed(const QString &heading, const QString &unknown)
{
    static const QList<ComputableFormula> forms = [] {
        QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sources/rearrangements.txt"));
        file.open(QIODevice::ReadOnly);
        return Computable::parse(QString::fromUtf8(file.readAll()));
    }();
    for (const ComputableFormula &formula : forms)
        if (formula.heading == heading && formula.quantity(unknown))
            return formula;
    static const ComputableFormula none;
    return none;
}

void run(benchmark::State &state, const char *heading, const char *unknown, const Inputs &inputs,
         bool expectResult)
{
    const ComputableFormula &formula =
        committed(QString::fromUtf8(heading), QString::fromUtf8(unknown));
    const ConstantValues constants {
        {QStringLiteral("Przenikalność elektryczna próżni"), 8.8541878188e-12}};
    for (auto _ : state) {
        const Calculation result =
            Calculator::calculate(formula, QString::fromUtf8(unknown), inputs, constants);
        if (result.ok != expectResult)
            state.SkipWithError("not the expected outcome");
        benchmark::DoNotOptimize(result.value);
    }
}

void BM_ClosedForm(benchmark::State &state)
{
    run(state, "Prawo Coulomba", "r",
        {{"F", {"0,90", "N"}}, {"q1", {"2,0", "µC"}}, {"q2", {"5,0", "µC"}}}, true);
}
BENCHMARK(BM_ClosedForm)->Unit(benchmark::kMicrosecond);

// Braking from 10 m/s at 2 m/s² over 16 m: the first root, at 2 s.
void BM_NumericFirstRoot(benchmark::State &state)
{
    run(state, "Droga", "t", {{"s", {"16", "m"}}, {"v0", {"10", "m/s"}}, {"a", {"-2", "m/s²"}}},
        true);
}
BENCHMARK(BM_NumericFirstRoot)->Unit(benchmark::kMicrosecond);

// From rest, braking: it never gets anywhere, so every magnitude is tried.
void BM_NumericNoRoot(benchmark::State &state)
{
    run(state, "Droga", "t", {{"s", {"16", "m"}}, {"v0", {"0", "m/s"}}, {"a", {"-2", "m/s²"}}},
        false);
}
BENCHMARK(BM_NumericNoRoot)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
