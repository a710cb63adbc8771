// Splitting one line of the exchange file into fields, for the line kinds
// that long files are made of; and the reader's conversion of a field.
#include <benchmark/benchmark.h>

#include <string>

#include "exchange/tokenizer.h"

using varulo::TTokenizer;

namespace {

const std::u16string kLines[] = {
    u"ci -49876.543211 0.000000 8.919000",
    u"ci 250 0 87 11 58 0.33 7",
    u"52.4999999785816 0.000327249219262114 52.4999998672059 0.00117809721268713",
    u"ch 0 25 1 0 \"円・円弧・楕円・楕円弧のサンプル",
};

void BM_Split(benchmark::State& state) {
    const std::u16string& line = kLines[state.range(0)];
    TTokenizer fields;
    for (auto _ : state) {
        fields.Split(line);
        benchmark::DoNotOptimize(fields.N());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size() * 2));
}
BENCHMARK(BM_Split)->DenseRange(0, 3);

// Split, then every field after the keyword read as a real, as the circle
// and arc rules do.
void BM_SplitAndRead(benchmark::State& state) {
    const std::u16string& line = kLines[state.range(0)];
    TTokenizer fields;
    for (auto _ : state) {
        fields.Split(line);
        double sum = 0;
        for (int k = 1; k < fields.N(); ++k) sum += fields.Real(k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitAndRead)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
