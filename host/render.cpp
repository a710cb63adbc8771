// varulo-host render FILE... --svg OUT.svg: draws exchange files into one
// picture, the first in grey and the others in their colours.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "host/commands.h"
#include "host/svg.h"
#include "platform/system.h"

namespace {

struct TRenderArgs {
    std::vector<std::string> files;
    std::string svg;
};

bool ParseArgs(const HostArgs& args, TRenderArgs& r) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--svg") {
            if (++i == args.size() || !r.svg.empty()) return false;
            r.svg = args[i];
        } else if (args[i].empty() || args[i][0] == '-') {
            return false;
        } else {
            r.files.push_back(args[i]);
        }
    }
    return !r.files.empty() && !r.svg.empty();
}

}  // namespace

int RunRender(const HostArgs& args) {
    TRenderArgs r;
    if (!ParseArgs(args, r)) {
        std::fprintf(stderr, "usage: varulo-host render FILE... --svg OUT.svg\n");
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
    if (!platform::SaveBytesFile(platform::Utf8ToUtf16(r.svg), RenderSvg(sources))) {
        std::fprintf(stderr, "varulo-host render: cannot write %s\n", r.svg.c_str());
        return 1;
    }
    return 0;
}
