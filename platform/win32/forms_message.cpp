// The modal message box over the form, and the beep. MessageBoxW centres
// its box on the screen; a hook of this thread's window events moves it over
// the form when it is activated, as the other backends place theirs.
#include <algorithm>
#include <cstdio>

#include "platform/system.h"
#include "platform/win32/forms_win32.h"

namespace varulo::platform {

namespace {

struct Centring {
    HHOOK hook = nullptr;
    HWND owner = nullptr;
};

Centring& centring() {
    static Centring c;
    return c;
}

void CentreOver(HWND box, HWND owner) {
    RECT b, o;
    GetWindowRect(box, &b);
    GetWindowRect(owner, &o);
    const LONG w = b.right - b.left, h = b.bottom - b.top;
    LONG x = (o.left + o.right - w) / 2, y = (o.top + o.bottom - h) / 2;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = std::max(work.left, std::min(x, work.right - w));
        y = std::max(work.top, std::min(y, work.bottom - h));
    }
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The first window activated after the hook is set is the message box.
LRESULT CALLBACK OnWindowEvent(int code, WPARAM wp, LPARAM lp) {
    Centring& c = centring();
    const HHOOK hook = c.hook;
    if (code == HCBT_ACTIVATE) {
        CentreOver(reinterpret_cast<HWND>(wp), c.owner);
        UnhookWindowsHookEx(hook);
        c.hook = nullptr;
    }
    return CallNextHookEx(hook, code, wp, lp);
}

}  // namespace

// Standard error carries every message too, as it carries the status texts.
// Before the form is shown (a run that ends at its start) the box stands on
// its own, in the middle of the screen and in front.
void ShowMessage(Form& owner, const std::u16string& text) {
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
    HWND window = win32::WindowOf(owner);
    const std::u16string& title = win32::session().title.empty() ? owner.caption : win32::session().title;
    if (!window || !IsWindowVisible(window)) {
        MessageBoxW(nullptr, win32::Wide(text), win32::Wide(title), MB_OK | MB_SETFOREGROUND);
        return;
    }
    win32::FlushLabels();
    centring().owner = window;
    centring().hook = SetWindowsHookExW(WH_CBT, OnWindowEvent, nullptr, GetCurrentThreadId());
    MessageBoxW(window, win32::Wide(text), win32::Wide(title), MB_OK);
    if (centring().hook) UnhookWindowsHookEx(centring().hook);
    centring().hook = nullptr;
}

void Beep() { MessageBeep(0xFFFF); }

}  // namespace varulo::platform
