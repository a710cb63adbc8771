// One elliptic arc divided into a chain of offset lines, by division count:
// the geometry and the line commands it writes.
#include <benchmark/benchmark.h>

#include "app/offset.h"

namespace {

void BM_ArcDivision(benchmark::State& state) {
    TJwwEntArc arc;
    arc.cx = 10;
    arc.cy = 20;
    arc.cr = 100;
    arc.he = 0.5;
    arc.ka = 30;
    arc.sa = 15;
    arc.ea = 300;
    const auto n = static_cast<int32_t>(state.range(0));
    TJGdata jg;
    jg.S_Init();
    for (auto _ : state) {
        jg.StopJwwGaibu();
        bool abort = false;
        OffsetArc(jg, arc, 5, false, true, n, abort);
        benchmark::DoNotOptimize(jg.t_MemN);
    }
    state.SetItemsProcessed(state.iterations() * (n + 1));
    state.counters["lines"] = jg.t_MemN;
}
BENCHMARK(BM_ArcDivision)->Arg(72)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
