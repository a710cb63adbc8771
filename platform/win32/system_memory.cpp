// Large pages on Windows need a privilege that a user's program does not
// hold: blocks keep the ordinary pages.
#include "platform/system.h"

namespace varulo::platform {

void PreferLargePages(void*, std::size_t) {}

}  // namespace varulo::platform
