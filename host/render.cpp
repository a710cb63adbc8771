// varulo-host render FILE... --svg OUT.svg [--reference D]: draws exchange
// files into one picture, the first in grey and the others in their
// colours; with --reference, the exact offset at distance D of the first
// file's curves dashed on top.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "host/arguments.h"
#include "host/commands.h"
#include "host/failure.h"
#include "host/numbers.h"
#include "host/svg.h"
#include "platform/host_files.h"
#include "platform/system.h"

namespace {

struct TRenderArgs {
    std::vector<std::string> files;
    std::optional<std::string> svg;
    std::optional<double> reference;
};

constexpr std::string_view kName = "render";

TRefusal ReadArgs(const HostArgs& args, TRenderArgs& r) {
    const std::vector<TOption> options = {
        {"--svg", TOption::TValue::Next, [&r](const std::string& v) -> TRefusal {
             if (r.svg) return "--svg is given twice";
             if (v.empty()) return "--svg needs a file name";
             r.svg = v;
             return "";
         }},
        {"--reference", TOption::TValue::Next, [&r](const std::string& v) -> TRefusal {
             if (r.reference) return "--reference is given twice";
             double d = 0;
             if (!ReadReal(v, d) || d == 0) return "--reference must be a number other than 0";
             r.reference = d;
             return "";
         }},
    };
    const auto file = [&r](const std::string& operand) -> TRefusal {
        if (operand.empty() || operand[0] == '-') return Unexpected(operand);
        r.files.push_back(operand);
        return "";
    };
    const TRefusal why = ReadArguments(args, options, file);
    if (!why.empty()) return why;
    if (r.files.empty()) return "no file given";
    if (!r.svg) return "--svg is missing";
    return "";
}

// The input that the picture would replace, if any: the same file, however
// it is named (another spelling, a link), as the system sees it.
std::optional<std::string> OverwrittenInput(const TRenderArgs& r) {
    for (const std::string& file : r.files)
        if (varulo::platform::SameFile(*r.svg, file)) return file;
    return std::nullopt;
}

}  // namespace

int RunRender(const HostArgs& args) {
    TRenderArgs r;
    if (const TRefusal why = ReadArgs(args, r); !why.empty()) return WrongCommandLine(kName, why);
    std::vector<std::unique_ptr<TJGdata>> data;
    std::vector<TSvgSource> sources;
    for (const std::string& file : r.files) {
        data.push_back(std::make_unique<TJGdata>());
        // Unlike the command, which reads a missing file as an empty drawing,
        // a picture of a file that is not there would only mislead.
        if (!data.back()->OpenTempFile(varulo::platform::Utf8ToUtf16(file)))
            return Fail(kName, "cannot read " + file);
        sources.push_back(TSvgSource{data.back().get(), file});
    }
    if (const std::optional<std::string> input = OverwrittenInput(r))
        return Fail(kName, "--svg " + *r.svg + " would write over the input " + *input);
    if (!varulo::platform::SaveBytesFile(varulo::platform::Utf8ToUtf16(*r.svg), RenderSvg(sources, r.reference)))
        return Fail(kName, "cannot write " + *r.svg);
    return 0;
}
