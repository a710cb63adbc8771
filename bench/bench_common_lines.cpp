// Line splitting on a 40 MB exchange file's worth of text.
#include <benchmark/benchmark.h>

#include <string>

#include "common/MyFunc.h"

using varulo::SplitLines;

namespace {

// Times SplitLines over one CRLF text built before the loop, so that only the splitting is
// measured.
void BM_SplitLines(benchmark::State& state) {
    std::u16string text;
    std::u16string line = u" 12345.6789 -2345.678 3456.789 -4567.89\r\n";
    while (text.size() < 20u * 1024 * 1024) text += line;
    for (auto _ : state) benchmark::DoNotOptimize(SplitLines(text).size());
    // A UTF-16 unit has two bytes, so 20 Mi units count as about 40 MiB.
    state.SetBytesProcessed(state.iterations() * int64_t(text.size() * 2));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
