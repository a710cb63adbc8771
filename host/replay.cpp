// varulo-host replay: not built yet.
#include <cstdio>

#include "host/commands.h"

int RunReplay(const HostArgs&) {
    std::fprintf(stderr, "varulo-host replay: not available yet\n");
    return 2;
}
