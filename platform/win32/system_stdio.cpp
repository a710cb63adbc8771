// Standard streams: the C runtime opens them in text mode.
#include <fcntl.h>
#include <io.h>
#include <cstdio>

#include "platform/system.h"

namespace varulo::platform {

void UseBinaryStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace varulo::platform
