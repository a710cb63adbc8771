// The keys of a dialog that IsDialogMessageW leaves to the window (Enter on
// a focused button, the arrow keys among radio buttons whose group also
// holds edit boxes). The Escape poll of a long pass is the system's own
// (platform/win32/system_keystate.cpp).
#include <vector>

#include "platform/system.h"
#include "platform/win32/forms_win32.h"

namespace platform {

namespace {

bool IsArrow(WPARAM key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

std::vector<Control*> RadioSiblings(const Control& c) {
    std::vector<Control*> radios;
    for (Control* r : c.form.controls)
        if (r->kind == ControlKind::RadioButton && r->parent == c.parent && win32::WindowOf(*r))
            radios.push_back(r);
    return radios;
}

// Moves to the previous or next radio button and selects it, as the arrow
// keys do in a group of radio buttons alone.
void StepAmongRadios(Control& from, bool forward) {
    std::vector<Control*> radios = RadioSiblings(from);
    const int n = static_cast<int>(radios.size());
    int at = 0;
    while (at < n && radios[at] != &from) ++at;
    if (at == n) return;
    Control* to = radios[(at + (forward ? 1 : n - 1)) % n];
    SetFocus(win32::WindowOf(*to));
    to->SetChecked(true);
    to->Click();
}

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
        StepAmongRadios(*c, msg.wParam == VK_DOWN || msg.wParam == VK_RIGHT);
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

}  // namespace platform
