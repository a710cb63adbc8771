// What the fuzz harnesses share: a scratch file of their own per process,
// and the check that turns a broken promise into a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/system.h"

namespace fuzz {

// A broken promise: say which, then abort so that the fuzzer keeps the input.
[[noreturn]] inline void Finding(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "finding: %s\n", what);
    if (!detail.empty())
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Require(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) Finding(what, detail);
}

// Removes the scratch files when the process ends normally.
struct ScratchFiles {
    std::vector<std::string> paths;
    ~ScratchFiles() {
        for (const std::string& p : paths) unlink(p.c_str());
    }
};

// A file in memory-backed storage when there is some: the harnesses write
// one or two files per input. One name per process and purpose, so that
// parallel workers never share a file.
inline std::u16string ScratchFile(const char* purpose) {
    static ScratchFiles made;
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : nullptr;
    if (!dir) dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    const std::string name = std::string(dir) + "/varulo-fuzz-" + std::to_string(getpid()) +
                             "-" + purpose;
    made.paths.push_back(name);
    return varulo::platform::Utf8ToUtf16(name);
}

// Replaces the scratch file's content; a harness cannot go on without it.
inline void WriteScratch(const std::u16string& name, std::string_view bytes) {
    const std::string path = varulo::platform::Utf16ToUtf8(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Finding("the scratch file cannot be written", path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) Finding("the scratch file cannot be written", path);
}

inline std::string_view AsBytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
