// varulo-host run DRAWING [--command CMD] [--svg OUT.svg] [--keep DIR]
// [--timeout SECONDS]: acts as the host for one run of a command. The
// drawing goes into the command's folder as JWC_TEMP.TXT, the command runs,
// and what it sent back is read with the exchange layer and reported; the
// folder's own JWC_TEMP.TXT, if it had one, is back in place afterwards
// whatever happened.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "host/arguments.h"
#include "host/commands.h"
#include "host/exchange_folder.h"
#include "host/failure.h"
#include "host/numbers.h"
#include "host/process.h"
#include "host/records.h"
#include "host/report.h"
#include "host/svg.h"
#include "platform/host_files.h"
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

constexpr std::string_view kName = "run";

TRefusal ReadArgs(const HostArgs& args, TRunArgs& r) {
    const std::vector<TOption> options = {
        {"--command", TOption::TValue::Next, StoreIn(r.command)},
        {"--svg", TOption::TValue::Next, StoreIn(r.svg)},
        {"--keep", TOption::TValue::Next, StoreIn(r.keep)},
        {"--timeout", TOption::TValue::Next, [&r](const std::string& v) -> TRefusal {
             if (ReadReal(v, r.timeout) && r.timeout > 0) return "";
             return "--timeout must be a number of seconds above 0";
         }},
    };
    const TRefusal why = ReadArguments(args, options, OneOperand(r.drawing));
    if (!why.empty()) return why;
    return r.drawing.empty() ? "no drawing given" : "";
}

void Say(const std::string& message) { ::Say(kName, message); }

int Fail(const std::string& message) { return ::Fail(kName, message); }

std::string HostFolder() {
    return varulo::platform::FolderOfName(varulo::platform::Utf16ToUtf8(varulo::platform::ExecutablePath()));
}

std::optional<TCommand> CommandOf(const TRunArgs& r, std::string& error) {
    const std::string host = HostFolder();
    std::vector<std::string> words;
    if (r.command)
        words = SplitCommandWords(*r.command, error);
    else
        words = {varulo::platform::NameInFolder(host, varulo::platform::WindowCommandName())};
    if (words.empty()) return std::nullopt;
    return ResolveCommand(std::move(words), host, error);
}

// The copies that the run writes must not land on the files that it keeps
// safe: the folder's own exchange file, the place where it waits, the
// drawing.
bool OutputsStayClear(const TRunArgs& r, const TExchangeFolder& folder, std::string& error) {
    using varulo::platform::ResolvedName;
    const std::string kept[] = {ResolvedName(folder.exchange), ResolvedName(folder.saved),
                                ResolvedName(r.drawing)};
    std::vector<std::pair<std::string, std::string>> outputs;
    if (r.svg) outputs.emplace_back("--svg " + *r.svg, ResolvedName(*r.svg));
    if (r.keep)
        outputs.emplace_back("--keep " + *r.keep,
                             ResolvedName(varulo::platform::NameInFolder(*r.keep, "JWC_TEMP.TXT")));
    for (const auto& [option, name] : outputs) {
        for (const std::string& k : kept) {
            if (name == k) {
                error = option + " would write over " + k;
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
    const std::u16string name = varulo::platform::Utf8ToUtf16(folder.exchange);
    back.data.OpenTempFile(name);
    const std::optional<varulo::platform::LoadedText> text = varulo::platform::LoadTextFile(name);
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
    return "the command failed with exit status " + IntText(code);
}

// Why the run has no result to report; empty when it has one.
std::string Failure(const varulo::platform::ProcessEnd& end, const TRunArgs& r, const TCommand& command) {
    switch (end.how) {
        case varulo::platform::ProcessEnd::How::NotStarted:
            return "cannot start " + command.argv[0] + ": " + end.error;
        case varulo::platform::ProcessEnd::How::Crashed:
            return "the command crashed: " + end.error + " (signal " + IntText(end.code) + ")";
        case varulo::platform::ProcessEnd::How::TimedOut:
            return "the command was stopped after the time limit of " + RealText(r.timeout) +
                   " s";
        case varulo::platform::ProcessEnd::How::Interrupted:
            return "stopped before the command ended";  // RunRun says more
        case varulo::platform::ProcessEnd::How::Exited:
            // 0 and 1 are the ends of a run: drawn, or closed without drawing.
            return end.code > 1 ? ExitFailure(end.code) : "";
    }
    return "";
}

bool Keep(const std::string& dir, const std::string& bytes, std::string& error) {
    varulo::platform::MakeFolders(dir);
    const std::string name = varulo::platform::NameInFolder(dir, "JWC_TEMP.TXT");
    if (varulo::platform::SaveBytesFile(varulo::platform::Utf8ToUtf16(name), bytes)) return true;
    error = "cannot keep a copy as " + name;
    return false;
}

bool WritePicture(const std::string& out, const std::vector<TSvgSource>& sources) {
    if (varulo::platform::SaveBytesFile(varulo::platform::Utf8ToUtf16(out), RenderSvg(sources))) {
        std::printf("picture: %s\n", out.c_str());
        return true;
    }
    Say("cannot write " + out);
    return false;
}

// In double quotes, control characters as \xNN, cut after kShownUnits.
std::string Shown(const std::u16string& line) {
    std::u16string visible;
    for (char16_t c : line.substr(0, kShownUnits)) {
        if (c >= 0x20 && c != 0x7F) {
            visible.push_back(c);
            continue;
        }
        std::string escape = "\\x";
        AppendHex(escape, c, 2);
        visible.append(escape.begin(), escape.end());
    }
    if (line.size() > kShownUnits) visible += u"...";
    std::string quoted = "\"";
    quoted += varulo::platform::Utf16ToUtf8(visible);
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
                    IntText(back.strange->number) + " is " + Shown(back.strange->text));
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
    if (const TRefusal why = ReadArgs(args, r); !why.empty()) return WrongCommandLine(kName, why);
    std::string error;
    const std::optional<std::string> drawing = ReadWholeFile(r.drawing, error);
    if (!drawing) return Fail("cannot read the drawing " + r.drawing + ": " + error);
    // Read now: the drawing may be the very file that the run replaces.
    TJGdata before;
    if (r.svg) before.OpenTempFile(varulo::platform::Utf8ToUtf16(r.drawing));
    const std::optional<TCommand> command = CommandOf(r, error);
    if (!command) return Fail("cannot start the command: " + error);

    TExchangeFolder folder(command->folder);
    if (!OutputsStayClear(r, folder, error)) return Fail(error);
    if (!folder.Place(*drawing, error)) return Fail(error);
    const varulo::platform::ProcessEnd end = varulo::platform::RunProcess(command->argv, r.timeout);
    auto back = std::make_unique<TReturned>();
    ReadBack(folder, *back);
    int status = 0;
    if (!folder.Restore(error)) status = Fail(error);

    if (r.keep && back->bytes && !Keep(*r.keep, *back->bytes, error)) status = Fail(error);
    if (end.how == varulo::platform::ProcessEnd::How::Interrupted) {
        Say(status == 0 ? "stopped before the command ended; its folder is as it was"
                        : "stopped before the command ended");
        return 128 + end.code;
    }
    const std::string failure = Failure(end, r, *command);
    if (!failure.empty()) return Fail(failure);
    const int reported = Report(r, *drawing, before, *back);
    return status != 0 ? status : reported;
}
