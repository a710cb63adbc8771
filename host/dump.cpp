// varulo-host dump: not built yet.
#include <cstdio>

#include "host/commands.h"

int RunDump(const HostArgs&) {
    std::fprintf(stderr, "varulo-host dump: not available yet\n");
    return 2;
}
