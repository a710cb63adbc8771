// varulo-host run: not built yet.
#include <cstdio>

#include "host/commands.h"

int RunRun(const HostArgs&) {
    std::fprintf(stderr, "varulo-host run: not available yet\n");
    return 2;
}
