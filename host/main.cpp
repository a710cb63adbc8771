// varulo-host COMMAND ARGS...: dispatches to one command.
#include <cstdio>

#include "host/commands.h"
#include "platform/process.h"
#include "platform/system.h"

namespace {

struct THostCommand {
    const char* name;
    int (*run)(const HostArgs&);
    const char* usage;
};

const THostCommand kCommands[] = {
    {"dump", RunDump, "dump FILE"},
    {"replay", RunReplay, "replay FILE [--polylines] [--override=a1,...,a8] [-o OUT]"},
    {"run", RunRun, "run DRAWING [--command CMD] [--svg OUT.svg] [--keep DIR] [--timeout SECONDS]"},
    {"render", RunRender, "render FILE... --svg OUT.svg [--reference D]"},
    {"accuracy", RunAccuracy, "accuracy DRAWING --distance D [--divisions N] [--tolerance MM]"},
};

int Usage() {
    std::fprintf(stderr, "usage: varulo-host COMMAND ARGS...\n");
    for (const THostCommand& c : kCommands) std::fprintf(stderr, "  varulo-host %s\n", c.usage);
    return 2;
}

}  // namespace

std::string_view UsageOf(std::string_view command) {
    for (const THostCommand& c : kCommands)
        if (command == c.name) return c.usage;
    return command;
}

int main(int argc, char** argv) {
    const HostArgs args = varulo::platform::ProgramArguments(argc, argv);
    if (args.empty()) return Usage();
    // Replays go to standard output byte for byte, CR LF included.
    varulo::platform::UseBinaryStandardOutput();
    for (const THostCommand& c : kCommands)
        if (args[0] == c.name) return c.run(HostArgs(args.begin() + 1, args.end()));
    return Usage();
}
