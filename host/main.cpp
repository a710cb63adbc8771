// varulo-host COMMAND ARGS...: dispatches to one command.
#include <cstdio>
#include <cstring>

#include "host/commands.h"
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
    if (argc < 2) return Usage();
    // Replays go to standard output byte for byte, CR LF included.
    platform::UseBinaryStandardOutput();
    for (const THostCommand& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(HostArgs(argv + 2, argv + argc));
    return Usage();
}
