// One elliptic arc divided into a chain of offset lines, by division count:
// the geometry and the line commands it writes. Inwards, a chain is kept
// until its end, and one that folds has its loops cut: the last benchmark
// times that search and cut alone on a folded chain of 10001 lines, to set
// beside the whole division of the same count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "app/offset/chain_loops.h"
#include "app/offset/offset.h"

namespace {

TJwwEntArc Ellipse(double sa, double ea) {
    TJwwEntArc arc;
    arc.cx = 10;
    arc.cy = 20;
    arc.cr = 100;
    arc.he = 0.5;
    arc.ka = 30;
    arc.sa = sa;
    arc.ea = ea;
    return arc;
}

void Divide(benchmark::State& state, const TJwwEntArc& arc, double d) {
    const auto n = static_cast<int32_t>(state.range(0));
    TJGdata jg;
    jg.S_Init();
    for (auto _ : state) {
        jg.StopJwwGaibu();
        bool abort = false;
        OffsetArc(jg, arc, d, false, true, n, abort);
        benchmark::DoNotOptimize(jg.t_MemN);
    }
    state.SetItemsProcessed(state.iterations() * (n + 1));
    state.counters["lines"] = jg.t_MemN;
}

void BM_ArcDivision(benchmark::State& state) { Divide(state, Ellipse(15, 300), 5); }
BENCHMARK(BM_ArcDivision)->Arg(72)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Kept, searched for nothing: no line runs back.
void BM_InwardDivision(benchmark::State& state) { Divide(state, Ellipse(0, 360), -5); }
BENCHMARK(BM_InwardDivision)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Beyond b^2 / a = 25: a loop at each end of the major axis, cut.
void BM_FoldedDivision(benchmark::State& state) { Divide(state, Ellipse(0, 360), -30); }
BENCHMARK(BM_FoldedDivision)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The untrimmed offset of the same ellipse at -30 in 10001 lines.
TChain FoldedChain(int32_t n) {
    TChain c;
    c.closed = true;
    for (int32_t i = 0; i <= n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        const double x = 100 * std::cos(t), y = 50 * std::sin(t);
        const double tx = -100 * std::sin(t), ty = 50 * std::cos(t), len = std::hypot(tx, ty);
        c.pts.push_back({x - 30 * ty / len, y + 30 * tx / len});
        if (i < n) c.at.push_back(360.0 * (i + 0.5) / n);
    }
    return c;
}

void BM_CutLoops(benchmark::State& state) {
    const TChain chain = FoldedChain(static_cast<int32_t>(state.range(0)));
    size_t kept = 0;
    for (auto _ : state) {
        kept = CutLoops(chain).size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["lines"] = static_cast<double>(kept);
}
BENCHMARK(BM_CutLoops)->Arg(10001)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
