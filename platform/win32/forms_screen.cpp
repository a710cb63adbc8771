// Where the window goes: its position is that of its frame (the window
// rectangle, title bar and borders included), kept while the frame lies
// whole on one screen's work area; otherwise (a screen was removed, or the
// settings file edited) the window is moved the shortest way onto the
// screen nearest to it, so that it can always be seen and moved by its
// title bar.
#include <algorithm>

#include "platform/win32/forms_win32.h"

namespace varulo::platform::win32 {

namespace {

// The shift that brings [low, high) inside [from, to); a span wider than
// the room starts at its beginning.
LONG ShiftInto(LONG low, LONG high, LONG from, LONG to) {
    if (high - low > to - from || low < from) return from - low;
    return std::min<LONG>(0, to - high);
}

}  // namespace

void PlaceOnScreen(Form& form) {
    HWND window = WindowOf(form);
    RECT frame;
    GetWindowRect(window, &frame);
    OffsetRect(&frame, form.left - frame.left, form.top - frame.top);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        OffsetRect(&frame, ShiftInto(frame.left, frame.right, work.left, work.right),
                   ShiftInto(frame.top, frame.bottom, work.top, work.bottom));
    }
    SetWindowPos(window, nullptr, frame.left, frame.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace varulo::platform::win32
