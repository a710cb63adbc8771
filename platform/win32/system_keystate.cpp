// The Escape key on Windows: the asynchronous key state, whatever window
// (this program's own, another's, or none) has the keyboard.
#include <windows.h>

#include "platform/keystate.h"

namespace varulo::platform {

namespace {

// A pass polls once per step; on Wine each poll also reads the X events.
// A key held by a person lasts far longer than this.
constexpr ULONGLONG kPollIntervalMs = 4;

}  // namespace

bool SystemEscapeKeyDown() {
    static ULONGLONG polled = 0;
    static bool down = false;
    const ULONGLONG now = GetTickCount64();
    if (now - polled >= kPollIntervalMs) {
        polled = now;
        down = (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    }
    return down;
}

}  // namespace varulo::platform
