// varulo-host replay FILE [--polylines] [--override=a1,...,a8] [-o OUT]:
// reads FILE as the command reads its exchange file, sends every entity back
// through the writer and writes what the command would write.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "host/arguments.h"
#include "host/commands.h"
#include "host/failure.h"
#include "host/numbers.h"
#include "platform/system.h"

namespace {

// Reads the arguments into a TReplayArgs, loads the named file into a TJGdata and has S_EntAll or
// S_EntAllp write the entities again with eight override values. A wrong command line ends the run
// before a file is opened; read and write errors end it through Fail. The order of calls matters:
// OpenTempFile comes first, then S_Init, then the entity call, and the result is taken last.
struct TReplayArgs {
    std::string file;
    bool polylines = false;
    // These values reach the writer as they stand when --override= is absent.
    int32_t a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::optional<std::string> out;
};

constexpr std::string_view kName = "replay";

// Eight integers separated by commas, nothing else.
bool ReadOverrides(std::string_view text, int32_t (&a)[8]) {
    for (int i = 0; i < 8; ++i) {
        // Seven numbers end at a comma and the eighth takes all the text that is left. With a
        // ninth value the last piece would be "8,9", which ReadInt gets whole.
        const size_t comma = i < 7 ? text.find(',') : text.size();
        // The npos test comes first, so a missing comma ends the loop before any cut. Numbers read
        // before a failure stay in a.
        if (comma == std::string_view::npos || !ReadInt(text.substr(0, comma), a[i])) return false;
        text.remove_prefix(i < 7 ? comma + 1 : comma);
    }
    return true;
}

TRefusal ReadArgs(const HostArgs& args, TReplayArgs& r) {
    const std::vector<TOption> options = {
        {"--polylines", TOption::TValue::None, [&r](const std::string&) -> TRefusal {
             r.polylines = true;
             return "";
         }},
        {"--override=", TOption::TValue::Joined, [&r](const std::string& v) -> TRefusal {
             if (ReadOverrides(v, r.a)) return "";
             return "--override= takes eight whole numbers separated by commas";
         }},
        {"-o", TOption::TValue::Next, StoreIn(r.out)},
    };
    const TRefusal why = ReadArguments(args, options, OneOperand(r.file, false));
    if (!why.empty()) return why;
    return r.file.empty() ? "no file given" : "";
}

}  // namespace

int RunReplay(const HostArgs& args) {
    TReplayArgs r;
    if (const TRefusal why = ReadArgs(args, r); !why.empty()) return WrongCommandLine(kName, why);
    TJGdata d;
    std::u16string failure;
    if (!d.OpenTempFile(varulo::platform::Utf8ToUtf16(r.file), failure))
        return Fail(kName, "cannot read " + r.file + ": " + varulo::platform::Utf16ToUtf8(failure));
    d.S_Init();
    const int32_t* a = r.a;
    if (r.polylines)
        d.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    else
        d.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    if (!r.out) {
        const std::string bytes = d.TempFileBytes();
        // Written by length, so a zero byte in the result does not cut it short.
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    // The writer has made sure that no partial file remains.
    if (d.SaveTempFile(varulo::platform::Utf8ToUtf16(*r.out), failure)) return 0;
    return Fail(kName, *r.out + " could not be written: " + varulo::platform::Utf16ToUtf8(failure));
}
