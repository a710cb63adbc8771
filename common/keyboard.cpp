// The Escape poll: the window backend linked into the executable knows the
// asynchronous key state (the headless one answers as its test script says).
#include "common/MyFunc.h"

#include "platform/system.h"

bool EscPressed() { return varulo::platform::EscapeKeyDown(); }
