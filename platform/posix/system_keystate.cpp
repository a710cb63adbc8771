// The Escape key without a window system: Linux has no keyboard state of
// its own to ask; the X display's comes from the Linux window's backend.
#include "platform/keystate.h"

namespace varulo::platform {

bool SystemEscapeKeyDown() { return false; }

}  // namespace varulo::platform
