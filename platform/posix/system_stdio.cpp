// Standard streams: POSIX writes bytes as they are.
#include "platform/system.h"

namespace platform {

void UseBinaryStandardOutput() {}

}  // namespace platform
