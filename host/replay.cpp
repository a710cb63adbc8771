// varulo-host replay FILE [--polylines] [--override=a1,...,a8] [-o OUT]:
// reads FILE as the command reads its exchange file, sends every entity back
// through the writer and writes what the command would write.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "host/commands.h"
#include "platform/system.h"

namespace {

struct TReplayArgs {
    std::string file;
    bool polylines = false;
    int32_t a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::optional<std::string> out;
};

// Eight integers separated by commas, nothing else.
bool ParseOverrides(std::string_view text, int32_t (&a)[8]) {
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < 8; ++i) {
        if (i > 0 && (p == end || *p++ != ',')) return false;
        const auto r = std::from_chars(p, end, a[i]);
        if (r.ec != std::errc()) return false;
        p = r.ptr;
    }
    return p == end;
}

bool ParseArgs(const HostArgs& args, TReplayArgs& r) {
    constexpr std::string_view kOverride = "--override=";
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--polylines") {
            r.polylines = true;
        } else if (arg.substr(0, kOverride.size()) == kOverride) {
            if (!ParseOverrides(arg.substr(kOverride.size()), r.a)) return false;
        } else if (arg == "-o") {
            if (++i == args.size()) return false;
            r.out = args[i];
        } else if (!haveFile && !arg.empty() && arg[0] != '-') {
            r.file = arg;
            haveFile = true;
        } else {
            return false;
        }
    }
    return haveFile;
}

}  // namespace

int RunReplay(const HostArgs& args) {
    TReplayArgs r;
    if (!ParseArgs(args, r)) {
        std::fprintf(stderr,
                     "usage: varulo-host replay FILE [--polylines] [--override=a1,...,a8] "
                     "[-o OUT]\n");
        return 2;
    }
    TJGdata d;
    std::u16string failure;
    if (!d.OpenTempFile(platform::Utf8ToUtf16(r.file), failure)) {
        std::fprintf(stderr, "varulo-host replay: cannot read %s: %s\n", r.file.c_str(),
                     platform::Utf16ToUtf8(failure).c_str());
        return 1;
    }
    d.S_Init();
    const int32_t* a = r.a;
    if (r.polylines)
        d.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    else
        d.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    if (!r.out) {
        const std::string bytes = d.TempFileBytes();
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    // The writer has made sure that no partial file remains.
    if (d.SaveTempFile(platform::Utf8ToUtf16(*r.out), failure)) return 0;
    std::fprintf(stderr, "varulo-host replay: %s could not be written: %s\n", r.out->c_str(),
                 platform::Utf16ToUtf8(failure).c_str());
    return 1;
}
