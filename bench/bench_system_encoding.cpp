// Decoding and encoding a 40 MB exchange file's worth of text, in memory and
// through the file system. The codecs run on 40 MB, whose buffers the
// allocator takes fresh from the OS each time (so the OS's cost of providing
// fresh pages is in the figure), and on 1 MB, whose buffers it reuses (the
// codec alone).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

constexpr std::size_t kFileBytes = 40u * 1024 * 1024;
constexpr std::size_t kSmallBytes = 1024 * 1024;

// ASCII records as the host writes them; with japanese, every tenth line is
// a text record in the code page.
std::string ExchangeBytes(bool japanese, std::size_t size = kFileBytes) {
    std::string bytes;
    for (int i = 0; bytes.size() < size; ++i) {
        bytes += " 12345.6789 -2345.678 3456.789 -4567.89\r\n";
        if (japanese && i % 10 == 0) bytes += "ch 0 0 1 0 \"\x89\xA1\x8E\xE8\x96\x9F\x95\xFB\x8C\xF6\r\n";
    }
    return bytes;
}

const std::string& AsciiBytes() {
    static const std::string bytes = ExchangeBytes(false);
    return bytes;
}

// Arguments: the size in bytes, and 1 for the japanese mix.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({kFileBytes, 0})->Args({kSmallBytes, 0})->Unit(benchmark::kMillisecond);
}
void SizesAndMix(benchmark::internal::Benchmark* b) {
    Sizes(b);
    b->Args({kFileBytes, 1});
}

std::string BenchBytes(const benchmark::State& state) {
    return ExchangeBytes(state.range(1) != 0, static_cast<std::size_t>(state.range(0)));
}

void BM_AnsiToUtf16(benchmark::State& state) {
    const std::string bytes = BenchBytes(state);
    for (auto _ : state) benchmark::DoNotOptimize(varulo::platform::AnsiToUtf16(bytes).size());
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_AnsiToUtf16)->Apply(SizesAndMix);

void BM_Utf16ToAnsi(benchmark::State& state) {
    const std::u16string text = varulo::platform::AnsiToUtf16(BenchBytes(state));
    for (auto _ : state) benchmark::DoNotOptimize(varulo::platform::Utf16ToAnsi(text).size());
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_Utf16ToAnsi)->Apply(SizesAndMix);

void BM_Utf8ToUtf16(benchmark::State& state) {
    const std::string bytes = BenchBytes(state);
    for (auto _ : state) benchmark::DoNotOptimize(varulo::platform::Utf8ToUtf16(bytes).size());
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_Utf8ToUtf16)->Apply(Sizes);

void BM_Utf16ToUtf8(benchmark::State& state) {
    const std::u16string text = varulo::platform::Utf8ToUtf16(BenchBytes(state));
    for (auto _ : state) benchmark::DoNotOptimize(varulo::platform::Utf16ToUtf8(text).size());
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_Utf16ToUtf8)->Apply(Sizes);

std::u16string BenchFile() {
    return varulo::platform::Utf8ToUtf16(
        (std::filesystem::temp_directory_path() / ("varulo-bench-" + std::to_string(getpid()) + ".txt"))
            .string());
}

// The whole load as the reader does it: read, mark, decode.
void BM_LoadTextFile(benchmark::State& state) {
    const std::u16string name = BenchFile();
    const std::string& bytes = AsciiBytes();
    varulo::platform::SaveBytesFile(name, bytes);
    for (auto _ : state) benchmark::DoNotOptimize(varulo::platform::LoadTextFile(name)->text.size());
    varulo::platform::RemoveFile(name);
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadTextFile)->Unit(benchmark::kMillisecond);

// The whole save: encode, write, sync, rename.
void BM_SaveTextFile(benchmark::State& state) {
    const std::u16string name = BenchFile();
    std::vector<std::u16string> lines;
    std::size_t size = 0;
    while (size < kFileBytes) {
        lines.push_back(u" 12345.6789 -2345.678 3456.789 -4567.89");
        size += lines.back().size() + 2;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(varulo::platform::SaveTextFile(name, lines, varulo::platform::TextEncoding::Ansi));
    }
    varulo::platform::RemoveFile(name);
    state.SetBytesProcessed(state.iterations() * int64_t(size));
}
BENCHMARK(BM_SaveTextFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
