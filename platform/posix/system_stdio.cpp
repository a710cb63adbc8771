// Standard streams: POSIX writes bytes as they are.
#include "platform/system.h"

namespace varulo::platform {

void UseBinaryStandardOutput() {}

}  // namespace varulo::platform
