// The Escape key's state: the system's own, unless a window backend answers.
#include "platform/keystate.h"
#include "platform/system.h"

namespace varulo::platform {

namespace {

// Constant-initialised: a backend may set it while the program starts.
KeyStateFn gState = nullptr;

}  // namespace

void SetEscapeKeyState(KeyStateFn state) { gState = state; }

bool EscapeKeyDown() { return gState ? gState() : SystemEscapeKeyDown(); }

}  // namespace varulo::platform
