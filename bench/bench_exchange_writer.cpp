// The writer's hot path: a replay of a million circles into the output
// buffer, the encoding of the buffer, and the whole run up to the file on
// disk. The circles carry full 15-digit coordinates, the writer's worst case.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "exchange/JwwGaibu.h"

namespace {

constexpr int kCircles = 1000000;

// A million circles on a few layers, as the reader or the builders leave them.
TJGdata& Circles() {
    static TJGdata* d = [] {
        auto* data = new TJGdata;
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> coord(-50000, 50000), radius(0.1, 5000);
        for (int i = 0; i < kCircles; ++i) {
            if (i % 1000 == 0) data->A_Lay(i / 1000 % 16);
            data->A_Circle(coord(rng), coord(rng), radius(rng));
        }
        return data;
    }();
    return *d;
}

void Replay(TJGdata& d) {
    d.StopJwwGaibu();
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
}

void BM_ReplayIntoBuffer(benchmark::State& state) {
    TJGdata& d = Circles();
    for (auto _ : state) {
        Replay(d);
        benchmark::DoNotOptimize(d.t_MemN);
    }
    state.SetItemsProcessed(state.iterations() * kCircles);
}
BENCHMARK(BM_ReplayIntoBuffer)->Unit(benchmark::kMillisecond);

void BM_EncodeBuffer(benchmark::State& state) {
    TJGdata& d = Circles();
    Replay(d);
    d.MojiCode = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(d.TempFileBytes());
    state.SetLabel(d.MojiCode ? "UTF-8" : "ANSI");
    state.SetItemsProcessed(state.iterations() * kCircles);
    d.MojiCode = false;
}
BENCHMARK(BM_EncodeBuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the command does at the end of a run: the replay, then the file.
void BM_ReplayAndSave(benchmark::State& state) {
    TJGdata& d = Circles();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "varulo_bench_exchange_writer.txt";
    for (auto _ : state) {
        Replay(d);
        if (!d.SaveTempFile(file.u16string())) state.SkipWithError("the file was not written");
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
    state.SetItemsProcessed(state.iterations() * kCircles);
}
BENCHMARK(BM_ReplayAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
