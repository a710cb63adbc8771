// varulo-host run DRAWING [--command CMD] [--svg OUT.svg] [--keep DIR]
// [--timeout SECONDS]: acts as the host for one run of a command. The
// drawing goes into the command's folder as JWC_TEMP.TXT, the command runs,
// and what it sent back is read with the exchange layer and reported; the
// folder's own JWC_TEMP.TXT, if it had one, is back in place afterwards
// whatever happened.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "exchange/JwwGaibu.h"
#include "host/commands.h"
#include "host/exchange_folder.h"
#include "host/paths.h"
#include "host/process.h"
#include "host/records.h"
#include "host/report.h"
#include "host/svg.h"
#include "platform/process.h"
#include "platform/system.h"

namespace {

constexpr double kDefaultTimeout = 600;
// Enough of a strange line to recognise it.
constexpr size_t kShownUnits = 80;

struct TRunArgs {
    std::string drawing;
    std::optional<std::string> command;
    std::optional<std::string> svg;
    std::optional<std::string> keep;
    double timeout = kDefaultTimeout;
};

bool ParseTimeout(const std::string& text, double& seconds) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, seconds);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(seconds) && seconds > 0;
}

bool ParseOption(const std::string& name, const std::string& value, TRunArgs& r) {
    if (name == "--command") r.command = value;
    else if (name == "--svg") r.svg = value;
    else if (name == "--keep") r.keep = value;
    else if (name == "--timeout") return ParseTimeout(value, r.timeout);
    else return false;
    return true;
}

bool ParseArgs(const HostArgs& args, TRunArgs& r) {
    bool haveDrawing = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() > 2 && arg.starts_with("--")) {
            if (++i == args.size() || !ParseOption(arg, args[i], r)) return false;
        } else if (!haveDrawing && !arg.empty()) {
            r.drawing = arg;
            haveDrawing = true;
        } else {
            return false;
        }
    }
    return haveDrawing;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: varulo-host run DRAWING [--command CMD] [--svg OUT.svg] [--keep DIR] "
                 "[--timeout SECONDS]\n");
    return 2;
}

void Say(const std::string& message) {
    std::fprintf(stderr, "varulo-host run: %s\n", message.c_str());
}

int Fail(const std::string& message) {
    Say(message);
    return 1;
}

std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string HostFolder() {
    return Utf8Of(PathOf(platform::Utf16ToUtf8(platform::ExecutablePath())).parent_path());
}

std::optional<TCommand> CommandOf(const TRunArgs& r, std::string& error) {
    const std::string host = HostFolder();
    std::vector<std::string> words;
    if (r.command)
        words = SplitCommandWords(*r.command, error);
    else
        words = {host + "/" + platform::WindowCommandName()};
    if (words.empty()) return std::nullopt;
    return ResolveCommand(std::move(words), host, error);
}

std::filesystem::path Canonical(const std::string& utf8) {
    std::error_code ec;
    const std::filesystem::path c = std::filesystem::weakly_canonical(PathOf(utf8), ec);
    return ec ? PathOf(utf8) : c;
}

// The copies that the run writes must not land on the files that it keeps
// safe: the folder's own exchange file, the place where it waits, the
// drawing.
bool OutputsStayClear(const TRunArgs& r, const TExchangeFolder& folder, std::string& error) {
    const std::filesystem::path kept[] = {Canonical(folder.exchange), Canonical(folder.saved),
                                          Canonical(r.drawing)};
    std::vector<std::pair<std::string, std::filesystem::path>> outputs;
    if (r.svg) outputs.emplace_back("--svg " + *r.svg, Canonical(*r.svg));
    if (r.keep) {
        const std::filesystem::path dir = Canonical(*r.keep);
        outputs.emplace_back("--keep " + *r.keep, dir / "JWC_TEMP.TXT");
    }
    for (const auto& [option, path] : outputs) {
        for (const std::filesystem::path& k : kept) {
            if (path == k) {
                error = option + " would write over " + Utf8Of(k);
                return false;
            }
        }
    }
    return true;
}

// What the command left, read before the folder is restored.
struct TReturned {
    std::optional<std::string> bytes;
    TJGdata data;
    std::optional<TStrangeLine> strange;
};

void ReadBack(const TExchangeFolder& folder, TReturned& back) {
    back.bytes = folder.Returned();
    if (!back.bytes) return;
    const std::u16string name = platform::Utf8ToUtf16(folder.exchange);
    back.data.OpenTempFile(name);
    const std::optional<platform::LoadedText> text = platform::LoadTextFile(name);
    if (text) back.strange = FirstStrangeLine(text->text);
}

// The command's own exit statuses of a failed run, and any other.
std::string ExitFailure(int code) {
    switch (code) {
        case 2: return "the command could not write JWC_TEMP.TXT (exit status 2)";
        case 3: return "another run of the command holds its folder (exit status 3)";
        case 4:
            return "the command could not start: its window could not be shown, or it cannot "
                   "find its own folder (exit status 4)";
        case 5: return "the command found no JWC_TEMP.TXT that it could read (exit status 5)";
    }
    return "the command failed with exit status " + Number(code);
}

// Why the run has no result to report; empty when it has one.
std::string Failure(const platform::ProcessEnd& end, const TRunArgs& r, const TCommand& command) {
    switch (end.how) {
        case platform::ProcessEnd::How::NotStarted:
            return "cannot start " + command.argv[0] + ": " + end.error;
        case platform::ProcessEnd::How::Crashed:
            return "the command crashed: " + end.error + " (signal " + Number(end.code) + ")";
        case platform::ProcessEnd::How::TimedOut:
            return "the command was stopped after the time limit of " + Number(r.timeout) +
                   " s";
        case platform::ProcessEnd::How::Interrupted:
            return "stopped before the command ended";  // RunRun says more
        case platform::ProcessEnd::How::Exited:
            // 0 and 1 are the ends of a run: drawn, or closed without drawing.
            return end.code > 1 ? ExitFailure(end.code) : "";
    }
    return "";
}

bool Keep(const std::string& dir, const std::string& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(PathOf(dir), ec);
    const std::string name = Utf8Of(PathOf(dir) / "JWC_TEMP.TXT");
    if (platform::SaveBytesFile(platform::Utf8ToUtf16(name), bytes)) return true;
    error = "cannot keep a copy as " + name;
    return false;
}

bool WritePicture(const std::string& out, const std::vector<TSvgSource>& sources) {
    if (platform::SaveBytesFile(platform::Utf8ToUtf16(out), RenderSvg(sources))) {
        std::printf("picture: %s\n", out.c_str());
        return true;
    }
    Say("cannot write " + out);
    return false;
}

// In double quotes, control characters as \xNN, cut after kShownUnits.
std::string Shown(const std::u16string& line) {
    static const char kDigits[] = "0123456789abcdef";
    std::u16string visible;
    for (char16_t c : line.substr(0, kShownUnits)) {
        if (c >= 0x20 && c != 0x7F) {
            visible.push_back(c);
            continue;
        }
        visible += u"\\x";
        visible.push_back(static_cast<char16_t>(kDigits[c >> 4]));
        visible.push_back(static_cast<char16_t>(kDigits[c & 0xF]));
    }
    if (line.size() > kShownUnits) visible += u"...";
    std::string quoted = "\"";
    quoted += platform::Utf16ToUtf8(visible);
    quoted += '"';
    return quoted;
}

// The run ended as a run ends: report what came back.
int Report(const TRunArgs& r, const std::string& drawing, const TJGdata& before,
           const TReturned& back) {
    if (!back.bytes) return Fail("the command left no JWC_TEMP.TXT behind");
    std::vector<TSvgSource> sources{{&before, r.drawing}};
    if (*back.bytes == drawing) {
        std::printf("cancelled: the command left JWC_TEMP.TXT as it was\n");
    } else if (back.strange) {
        return Fail("what the command left as JWC_TEMP.TXT is no exchange file: line " +
                    Number(back.strange->number) + " is " + Shown(back.strange->text));
    } else {
        std::fputs(DrawnReport(back.data).c_str(), stdout);
        sources.push_back({&back.data, "JWC_TEMP.TXT"});
    }
    if (r.svg && !WritePicture(*r.svg, sources)) return 1;
    return 0;
}

}  // namespace

int RunRun(const HostArgs& args) {
    TRunArgs r;
    if (!ParseArgs(args, r)) return Usage();
    std::string error;
    const std::optional<std::string> drawing = ReadWholeFile(r.drawing, error);
    if (!drawing) return Fail("cannot read the drawing " + r.drawing + ": " + error);
    // Read now: the drawing may be the very file that the run replaces.
    TJGdata before;
    if (r.svg) before.OpenTempFile(platform::Utf8ToUtf16(r.drawing));
    const std::optional<TCommand> command = CommandOf(r, error);
    if (!command) return Fail("cannot start the command: " + error);

    TExchangeFolder folder(command->folder);
    if (!OutputsStayClear(r, folder, error)) return Fail(error);
    if (!folder.Place(*drawing, error)) return Fail(error);
    const platform::ProcessEnd end = platform::RunProcess(command->argv, r.timeout);
    auto back = std::make_unique<TReturned>();
    ReadBack(folder, *back);
    int status = 0;
    if (!folder.Restore(error)) status = Fail(error);

    if (r.keep && back->bytes && !Keep(*r.keep, *back->bytes, error)) status = Fail(error);
    if (end.how == platform::ProcessEnd::How::Interrupted) {
        Say(status == 0 ? "stopped before the command ended; its folder is as it was"
                        : "stopped before the command ended");
        return 128 + end.code;
    }
    const std::string failure = Failure(end, r, *command);
    if (!failure.empty()) return Fail(failure);
    const int reported = Report(r, *drawing, before, *back);
    return status != 0 ? status : reported;
}
