// The keys of a dialog that IsDialogMessageW leaves to the window (Enter on
// a focused button, the arrow keys among radio buttons whose group also
// holds edit boxes), and the Escape poll of a pass.
#include <vector>

#include "platform/system.h"
#include "platform/win32/forms_win32.h"

namespace varulo::platform {

namespace {

bool IsArrow(WPARAM key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

}  // namespace

namespace win32 {

bool PreTranslateKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    Control* c = ControlOf(GetFocus());
    if (!c) return false;
    if (msg.wParam == VK_RETURN && c->kind == ControlKind::Button) {
        c->Click();
        return true;
    }
    if (IsArrow(msg.wParam) && c->kind == ControlKind::RadioButton) {
        Control& next = c->SelectNextRadio(msg.wParam == VK_DOWN || msg.wParam == VK_RIGHT);
        SetFocus(WindowOf(next));
        return true;
    }
    return false;
}

// A dialog's default button follows the focus: a focused push button is the
// one that Enter presses, and shows it.
void TrackDefaultButton(const Form& form) {
    HWND focus = GetFocus();
    if (focus == session().trackedFocus) return;
    session().trackedFocus = focus;
    const Control* focused = ControlOf(focus);
    const bool onButton = focused && focused->kind == ControlKind::Button;
    for (const Control* c : form.controls) {
        HWND window = WindowOf(*c);
        if (c->kind != ControlKind::Button || !window) continue;
        const bool isDefault = onButton ? c == focused : c->isDefault;
        const LONG style = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) != style)
            SendMessageW(window, BM_SETSTYLE, style, TRUE);
    }
}

}  // namespace win32

namespace {

// A pass polls once per step; on Wine each look at the key state or the
// queue also reads the X events. A key held by a person lasts far longer.
constexpr ULONGLONG kPollIntervalMs = 4;

// The messages of the thread in [first, last], taken from its queue in turn.
template <class Take>
void TakeMessages(UINT first, UINT last, Take take) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, first, last, PM_REMOVE)) take(msg);
}

bool IsCloseKey(const MSG& m) {
    constexpr LPARAM kAltDown = 1 << 29;  // the context code of a system key
    return m.message == WM_SYSKEYDOWN && m.wParam == VK_F4 && (m.lParam & kAltDown);
}

// A pass dispatches no messages, so what the user does meanwhile waits in
// the thread's queue, where nothing would ever read it: the form closes
// after the pass. The poll takes from it what stops a pass: an Escape
// press, however short the tap and however long since the last poll, and a
// close of the window (its close button, Alt+F4, the system menu's or the
// window manager's close), which closes the form (while the form closes,
// that is noted: Form::CloseAskedAgain). Other keys and clicks meanwhile
// are dropped with them, so that none of them answers a message box that
// the end of the pass may show.
bool StopQueued(Form& form) {
    bool escape = false, close = false;
    TakeMessages(WM_KEYFIRST, WM_KEYLAST, [&](const MSG& m) {
        escape = escape || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE);
        close = close || IsCloseKey(m);
    });
    TakeMessages(WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, [&](const MSG& m) {
        close = close || (m.message == WM_NCLBUTTONUP && m.wParam == HTCLOSE);
    });
    TakeMessages(WM_SYSCOMMAND, WM_SYSCOMMAND, [&](const MSG& m) {
        close = close || (m.wParam & 0xFFF0) == SC_CLOSE;
    });
    TakeMessages(WM_CLOSE, WM_CLOSE, [&](const MSG&) { close = true; });
    if (close) form.Close();
    return escape;
}

// The window's answer for Escape: the asynchronous key state (whatever
// window has the keyboard), and, while its form is shown, its queue.
bool WindowEscapeKeyDown() {
    static ULONGLONG polled = 0;
    static bool down = false;
    Form* form = win32::session().form;
    const ULONGLONG now = GetTickCount64();
    if (now - polled >= kPollIntervalMs) {
        polled = now;
        const bool queued = form && StopQueued(*form);
        down = queued || (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    }
    return down || (form && form->CloseAskedAgain());
}

// From the program's start: the backend is linked into the window's
// executable only.
const bool kAnswersForEscape = (SetEscapeKeyState(WindowEscapeKeyDown), true);

}  // namespace

}  // namespace varulo::platform
