// Number parsing and formatting: the reader converts every field of up to
// millions of records, the writer formats every coordinate of up to ten
// million lines.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "common/MyFunc.h"

using varulo::FloatToChars;
using varulo::IntToChars;

namespace {

// Times the number formatters and parsers, mostly over one seeded sample of 4096 coordinates.
// Coordinates makes the values, and Texts formats them with FloatToChars, so that the real parsers
// read text as the formatter writes it. Stored input is prepared before the timed loop, which then
// cycles through it, by a mask where the count is a power of two.
std::vector<double> Coordinates() {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> coord(-50000, 50000);
    std::vector<double> values(4096);
    for (double& v : values) v = coord(rng);
    // Three fixed values replace random ones, so that zero, a tiny and a huge magnitude come up in
    // each pass over the sample.
    values[0] = 0;
    values[1] = 1e-5;
    values[2] = 1.5e20;
    return values;
}

std::vector<std::string> Texts(const std::vector<double>& values) {
    std::vector<std::string> texts;
    char buf[32];
    // FloatToChars returns the length written, which bounds the string; no terminator is relied
    // on.
    for (double v : values) texts.emplace_back(buf, size_t(FloatToChars(v, buf)));
    return texts;
}

void BM_FloatToChars(benchmark::State& state) {
    std::vector<double> values = Coordinates();
    char buf[32];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToChars(values[i++ & 4095], buf));
        // Only the returned length is kept alive above; the clobber makes the compiler assume that
        // buf is read, so the writes to it cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToChars);

// What FloatToChars did for every value before its integer path, and still
// does outside the usual magnitudes: the general formatter with a precision.
void BM_ToCharsGeneral15(benchmark::State& state) {
    std::vector<double> values = Coordinates();
    char buf[32];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::to_chars(buf, buf + sizeof buf, values[i++ & 4095], std::chars_format::general, 15));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToCharsGeneral15);

void BM_FloatToStrN(benchmark::State& state) {
    std::vector<double> values = Coordinates();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FloatToStrN(values[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStrN);

void BM_IntToChars(benchmark::State& state) {
    char buf[16];
    // Counting up by one varies the digits from call to call: after 123456 calls the next value is
    // 0, then the numbers turn positive.
    int32_t v = -123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntToChars(v++, buf));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntToChars);

void BM_StrToFloatNNarrow(benchmark::State& state) {
    std::vector<std::string> texts = Texts(Coordinates());
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(StrToFloatN(std::string_view(texts[i++ & 4095])));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloatNNarrow);

void BM_StrToFloatNWide(benchmark::State& state) {
    std::vector<std::u16string> texts;
    // The texts are ASCII, so widening them character by character gives the same text for the
    // wide overload.
    for (const std::string& t : Texts(Coordinates())) texts.emplace_back(t.begin(), t.end());
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(StrToFloatN(std::u16string_view(texts[i++ & 4095])));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloatNWide);

void BM_StrToIntN(benchmark::State& state) {
    const std::u16string texts[] = {u"0", u"5", u"-1", u"255", u"$F", u"1234567"};
    size_t i = 0;
    // The divisor must equal the number of texts; six is no power of two, so a mask would not do.
    for (auto _ : state) benchmark::DoNotOptimize(StrToIntN(std::u16string_view(texts[i++ % 6])));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToIntN);

}  // namespace

BENCHMARK_MAIN();
