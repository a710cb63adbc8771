// Runs a harness over files without libFuzzer, for CTest: every file named,
// and every file in the folders named (recursively, in name order). A
// finding aborts; no input at all is a failure too, so that a wrong path
// cannot pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const fs::path& p) {
    if (!fs::is_directory(p)) return {p};
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool RunOne(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", p.c_str());
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    size_t done = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& p : InputsOf(argv[i])) {
            if (!RunOne(p)) return 1;
            ++done;
        }
    }
    std::printf("%zu inputs\n", done);
    return done > 0 ? 0 : 1;
}
