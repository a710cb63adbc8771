// varulo-host render: not built yet.
#include <cstdio>

#include "host/commands.h"

int RunRender(const HostArgs&) {
    std::fprintf(stderr, "varulo-host render: not available yet\n");
    return 2;
}
