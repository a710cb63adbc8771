// varulo-host render FILE... --svg OUT.svg [--reference D]: draws exchange
// files into one picture, the first in grey and the others in their
// colours; with --reference, the exact offset at distance D of the first
// file's curves dashed on top.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "host/commands.h"
#include "host/paths.h"
#include "host/svg.h"
#include "platform/system.h"

namespace {

struct TRenderArgs {
    std::vector<std::string> files;
    std::string svg;
    std::optional<double> reference;
};

bool ParseDistance(const std::string& text, std::optional<double>& d) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v) || v == 0) return false;
    d = v;
    return true;
}

bool ParseArgs(const HostArgs& args, TRenderArgs& r) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--svg") {
            if (++i == args.size() || !r.svg.empty()) return false;
            r.svg = args[i];
        } else if (args[i] == "--reference") {
            if (++i == args.size() || r.reference || !ParseDistance(args[i], r.reference))
                return false;
        } else if (args[i].empty() || args[i][0] == '-') {
            return false;
        } else {
            r.files.push_back(args[i]);
        }
    }
    return !r.files.empty() && !r.svg.empty();
}

// The input that the picture would replace, if any: the same file, however
// it is named (another spelling, a link), as the system sees it.
std::optional<std::string> OverwrittenInput(const TRenderArgs& r) {
    for (const std::string& file : r.files) {
        std::error_code ec;
        if (std::filesystem::equivalent(PathOf(r.svg), PathOf(file), ec) && !ec) return file;
    }
    return std::nullopt;
}

}  // namespace

int RunRender(const HostArgs& args) {
    TRenderArgs r;
    if (!ParseArgs(args, r)) {
        std::fprintf(stderr, "usage: varulo-host render FILE... --svg OUT.svg [--reference D]\n");
        return 2;
    }
    std::vector<std::unique_ptr<TJGdata>> data;
    std::vector<TSvgSource> sources;
    for (const std::string& file : r.files) {
        data.push_back(std::make_unique<TJGdata>());
        // Unlike the command, which reads a missing file as an empty drawing,
        // a picture of a file that is not there would only mislead.
        if (!data.back()->OpenTempFile(platform::Utf8ToUtf16(file))) {
            std::fprintf(stderr, "varulo-host render: cannot read %s\n", file.c_str());
            return 1;
        }
        sources.push_back(TSvgSource{data.back().get(), file});
    }
    if (const std::optional<std::string> input = OverwrittenInput(r)) {
        std::fprintf(stderr, "varulo-host render: --svg %s would write over the input %s\n",
                     r.svg.c_str(), input->c_str());
        return 1;
    }
    if (!platform::SaveBytesFile(platform::Utf8ToUtf16(r.svg), RenderSvg(sources, r.reference))) {
        std::fprintf(stderr, "varulo-host render: cannot write %s\n", r.svg.c_str());
        return 1;
    }
    return 0;
}
