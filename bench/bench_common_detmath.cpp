// The deterministic sine, cosine and arctangent against the platform's own:
// speed by argument range, and (once, over two million arguments a range)
// how often they agree with the library and how close they come to the
// exact value. The exact value is the x87 long double result rounded once,
// which carries eleven more bits than a double.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "common/detmath.h"

using varulo::DetAtan2;
using varulo::DetCos;
using varulo::DetSin;

namespace {

// Compares DetSin, DetCos and DetAtan2 with the standard functions over four argument ranges.
// Arguments draws a seeded sample that the speed templates cycle through and the accuracy
// templates sweep once, handing the deterministic, library and long double results to a Tally that
// reports counters. The functors give both sides one call shape, so a template can take either.
// The enumerators are also the benchmark arguments: Ranges registers them from first to last and
// the templates cast them back, so they must stay consecutive.
enum Range { kKernel, kTurn, kMillion, kHuge };

// Arguments of one range, or for the arctangent pairs (y, x) interleaved.
std::vector<double> Arguments(Range range, size_t count) {
    // A fixed seed per range gives both contenders the same arguments, so their figures within a
    // range compare like with like.
    std::mt19937_64 rng(uint64_t(range) + 1);
    std::uniform_real_distribution<double> kernel(-std::numbers::pi / 4, std::numbers::pi / 4);
    std::uniform_real_distribution<double> turn(-2 * std::numbers::pi, 2 * std::numbers::pi);
    std::uniform_real_distribution<double> million(-1e6, 1e6);
    std::uniform_real_distribution<double> exponent(-690, 690);  // e^690 ~ 1e300
    std::vector<double> v(count);
    for (double& x : v) {
        switch (range) {
            case kKernel: x = kernel(rng); break;
            case kTurn: x = turn(rng); break;
            case kMillion: x = million(rng); break;
            // The exponent is drawn evenly, so the orders of magnitude from about 1e-300 to 1e300
            // are equally likely; the low random bit less 0.5 is -0.5 or 0.5, of which copysign
            // takes only the sign.
            case kHuge: x = std::copysign(std::exp(exponent(rng)), double(rng() & 1) - 0.5); break;
        }
    }
    return v;
}

struct StdSin {
    double operator()(double x) const { return std::sin(x); }
    long double Exact(long double x) const { return sinl(x); }
};
struct StdCos {
    double operator()(double x) const { return std::cos(x); }
    long double Exact(long double x) const { return cosl(x); }
};
struct StdAtan2 {
    double operator()(double y, double x) const { return std::atan2(y, x); }
    long double Exact(long double y, long double x) const { return atan2l(y, x); }
};
struct Sin {
    double operator()(double x) const { return DetSin(x); }
};
struct Cos {
    double operator()(double x) const { return DetCos(x); }
};
struct Atan2 {
    double operator()(double y, double x) const { return DetAtan2(y, x); }
};

// ---- Speed ----------------------------------------------------------------------

template <class F>
void BM_Unary(benchmark::State& state) {
    const std::vector<double> args = Arguments(Range(state.range(0)), 4096);
    const F f;
    size_t i = 0;
    // The mask wraps the index without a division, which needs the count of 4096 to be a power of
    // two.
    for (auto _ : state) benchmark::DoNotOptimize(f(args[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}

template <class F>
void BM_Binary(benchmark::State& state) {
    const std::vector<double> args = Arguments(Range(state.range(0)), 8192);
    const F f;
    size_t i = 0;
    for (auto _ : state) {
        // Each call takes its own pair, so 8192 values give 4096 pairs before the index wraps.
        benchmark::DoNotOptimize(f(args[i & 8191], args[(i + 1) & 8191]));
        i += 2;
    }
    state.SetItemsProcessed(state.iterations());
}

void Ranges(benchmark::internal::Benchmark* b) { b->DenseRange(kKernel, kHuge); }

BENCHMARK_TEMPLATE(BM_Unary, StdSin)->Apply(Ranges);
BENCHMARK_TEMPLATE(BM_Unary, Sin)->Apply(Ranges);
BENCHMARK_TEMPLATE(BM_Unary, StdCos)->Apply(Ranges);
BENCHMARK_TEMPLATE(BM_Unary, Cos)->Apply(Ranges);
BENCHMARK_TEMPLATE(BM_Binary, StdAtan2)->Apply(Ranges);
BENCHMARK_TEMPLATE(BM_Binary, Atan2)->Apply(Ranges);

// ---- Accuracy -------------------------------------------------------------------

int64_t Ordered(double v) {
    const int64_t i = std::bit_cast<int64_t>(v);
    // The bits of negative doubles grow as the value falls, so they are reflected to make the
    // integers follow the order of the values, neighbours one apart. -0.0 has the bits of the
    // minimum and becomes 0 like +0.0; the negative subnormal nearest zero becomes -1.
    return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
}

double UlpsApart(double a, double b) { return std::fabs(double(Ordered(a) - Ordered(b))); }

// |a - exact| in units of the last place of the exact value.
double Error(double a, long double exact) {
    const double rounded = double(exact);
    int e = 0;
    std::frexp(rounded, &e);
    // frexp gives a mantissa from 0.5 up to 1, so the last of 53 bits weighs 2^(e-53): 1.0 has e =
    // 1 and a unit of 2^-52. The floor of -1074 is the spacing of the subnormals.
    const long double ulp = std::ldexp(1.0L, std::max(e - 53, -1074));
    return double(std::fabs((long double)a - exact) / ulp);
}

struct Tally {
    int64_t count = 0, sameAsLibrary = 0, correctlyRounded = 0;
    double maxApart = 0, maxError = 0, maxLibraryError = 0;
    void Add(double ours, double library, long double exact) {
        ++count;
        if (Ordered(ours) == Ordered(library)) ++sameAsLibrary;
        if (ours == double(exact)) ++correctlyRounded;
        maxApart = std::max(maxApart, UlpsApart(ours, library));
        maxError = std::max(maxError, Error(ours, exact));
        maxLibraryError = std::max(maxLibraryError, Error(library, exact));
    }
    void Report(benchmark::State& state) const {
        // Add must have run at least once, since count is the divisor.
        state.counters["same_as_libm_%"] = 100.0 * double(sameAsLibrary) / double(count);
        state.counters["correctly_rounded_%"] = 100.0 * double(correctlyRounded) / double(count);
        state.counters["max_ulps_from_libm"] = maxApart;
        state.counters["max_error_ulp"] = maxError;
        state.counters["libm_max_error_ulp"] = maxLibraryError;
    }
};

constexpr size_t kSweep = 2'000'000;

template <class F, class Library>
void BM_AccuracyUnary(benchmark::State& state) {
    const std::vector<double> args = Arguments(Range(state.range(0)), kSweep);
    Tally tally;
    for (auto _ : state)
        for (double x : args) tally.Add(F()(x), Library()(x), Library().Exact(x));
    tally.Report(state);
}

template <class F, class Library>
void BM_AccuracyBinary(benchmark::State& state) {
    // Pairs overlap here: sample i reads args[i] and args[i + 1], so the last one, kSweep - 1,
    // needs one value more than kSweep.
    const std::vector<double> args = Arguments(Range(state.range(0)), kSweep + 1);
    Tally tally;
    for (auto _ : state) {
        for (size_t i = 0; i < kSweep; ++i) {
            const double y = args[i], x = args[i + 1];
            tally.Add(F()(y, x), Library()(y, x), Library().Exact(y, x));
        }
    }
    tally.Report(state);
}

// One pass over the sample is the measurement.
void Sweep(benchmark::internal::Benchmark* b) {
    Ranges(b);
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The deterministic functor comes first and the library one second, the order Tally::Add takes;
// the second must also have Exact.
BENCHMARK_TEMPLATE(BM_AccuracyUnary, Sin, StdSin)->Apply(Sweep);
BENCHMARK_TEMPLATE(BM_AccuracyUnary, Cos, StdCos)->Apply(Sweep);
BENCHMARK_TEMPLATE(BM_AccuracyBinary, Atan2, StdAtan2)->Apply(Sweep);

}  // namespace

BENCHMARK_MAIN();
