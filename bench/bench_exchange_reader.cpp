// Reading an exchange file of 1,000,000 circle records (about 40 MB): the
// whole OpenTempFile, and loading and decoding alone, whose difference is the
// reader's own share (splitting, dispatch, numbers, appending).
//
// The file is VARULO_BENCH_FILE when set (see gen_circles.py), otherwise the
// same records written to the temporary folder.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"

namespace {

constexpr int kCircles = 1000000;

void AppendFixed(double v, std::string& out) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, r.ptr);
}

// The records of gen_circles.py.
std::string CircleRecords(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "ci ";
        AppendFixed((i % 1000) * 123.456789 - 50000.0, text);
        text += ' ';
        AppendFixed((i / 1000) * 98.7654321, text);
        text += ' ';
        AppendFixed(1.0 + (static_cast<long long>(i) * 7919 % 100000) / 1000.0, text);
        text += "\r\n";
    }
    return text;
}

const std::u16string& FileName() {
    static const std::u16string name = [] {
        if (const char* given = std::getenv("VARULO_BENCH_FILE")) return varulo::platform::Utf8ToUtf16(given);
        const std::string path =
            (std::filesystem::temp_directory_path() / "varulo_bench_circles.txt").string();
        std::ofstream(path, std::ios::binary) << CircleRecords(kCircles);
        return varulo::platform::Utf8ToUtf16(path);
    }();
    return name;
}

void BM_OpenTempFile(benchmark::State& state) {
    const std::u16string& name = FileName();
    for (auto _ : state) {
        TJGdata d;
        if (!d.OpenTempFile(name)) state.SkipWithError("file not read");
        benchmark::DoNotOptimize(d.EntCircN);
    }
    state.SetItemsProcessed(state.iterations() * kCircles);
}
BENCHMARK(BM_OpenTempFile)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LoadTextFileAlone(benchmark::State& state) {
    const std::u16string& name = FileName();
    for (auto _ : state) benchmark::DoNotOptimize(varulo::platform::LoadTextFile(name));
}
BENCHMARK(BM_LoadTextFileAlone)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
