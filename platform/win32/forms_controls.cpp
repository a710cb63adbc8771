// The state of the controls and the form: in the native window while it
// exists, in the object before and after.
#include "platform/win32/forms_win32.h"

namespace varulo::platform {

using win32::WindowOf;

namespace {

bool HasCheck(const Control& c) {
    return c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox;
}

}  // namespace

std::u16string Control::Text() const {
    HWND window = WindowOf(*this);
    if (!window || kind != ControlKind::Edit) return maker_ ? maker_() : text_;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

void Control::SetText(const std::u16string& text) {
    maker_ = nullptr;
    text_ = text;
    HWND window = WindowOf(*this);
    if (!window) return;
    if (kind == ControlKind::Label)
        win32::MarkLabel(*this, false);
    else
        SetWindowTextW(window, win32::Wide(text));
}

bool Control::Checked() const {
    HWND window = WindowOf(*this);
    if (!window || !HasCheck(*this)) return checked_;
    return SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Control::StoreChecked(bool checked) {
    checked_ = checked;
    HWND window = WindowOf(*this);
    if (!window) return;
    SendMessageW(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (kind == ControlKind::RadioButton) win32::KeepTabStops(*this);
}

void Control::RepaintNow() {
    RepaintSoon();
    if (kind == ControlKind::Label) win32::FlushLabels();
    // Wine copies what a window painted to the screen when the program
    // next looks at its queue, which a pass does not do before it writes
    // for seconds; this look dispatches nothing.
    GetQueueStatus(QS_ALLINPUT);
}

void Control::RepaintSoon() {
    HWND window = WindowOf(*this);
    if (!window) return;
    if (kind == ControlKind::Label)
        win32::MarkLabel(*this, true);
    else
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Form::Dismiss() {
    win32::FlushLabels();
    win32::DestroyFormWindow(*this);
    PostQuitMessage(0);
}

bool Form::IsOpen() const { return open_; }
int Form::Left() const { return left; }
int Form::Top() const { return top; }

}  // namespace varulo::platform
