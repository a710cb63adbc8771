// The window procedures of the form and of its panels: the clicks and the
// dialog keys' commands, the colours, the focus kept across deactivation,
// the position as the user leaves it, the close from the system menu.
#include <deque>

#include "platform/win32/forms_win32.h"

namespace varulo::platform::win32 {

const wchar_t kFormClass[] = L"VaruloForm";
const wchar_t kPanelClass[] = L"VaruloPanel";

namespace {

constexpr int kIconId = 1;
ATOM formClass = 0;

Form* FormOf(HWND window) { return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// BN_CLICKED of a control, and IDOK / IDCANCEL from the dialog keys.
void OnCommand(Form& form, WPARAM wp, LPARAM lp) {
    const int id = LOWORD(wp);
    if (HIWORD(wp) != BN_CLICKED) return;
    if (id == IDOK || id == IDCANCEL) {
        if (Control* button = id == IDOK ? form.DefaultButton() : form.CancelButton()) button->Click();
        return;
    }
    Control* c = ControlOf(reinterpret_cast<HWND>(lp));
    if (!c) return;
    if (c->kind == ControlKind::RadioButton) c->SetChecked(true);
    c->Click();
}

void RestoreFocus(HWND window, const Form& form) {
    HWND saved = session().savedFocus;
    SetFocus(saved && IsWindow(saved) && IsChild(window, saved) ? saved : FirstFocus(form));
}

// The control that had the focus gets it back when the form is activated
// again (after the message box, say); a control that has it already keeps
// it, as when Wine reports the activation after a first click.
LRESULT OnActivate(HWND window, const Form& form, WPARAM wp) {
    HWND focus = GetFocus();
    const bool ours = focus && IsChild(window, focus);
    if (LOWORD(wp) == WA_INACTIVE) {
        if (ours) session().savedFocus = focus;
    } else if (!ours) {
        RestoreFocus(window, form);
    }
    return 0;
}

// Where the user leaves the window's frame; a minimised window keeps the
// position it had.
void OnMove(HWND window, Form& form) {
    RECT frame;
    if (IsIconic(window) || !GetWindowRect(window, &frame)) return;
    form.left = frame.left;
    form.top = frame.top;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Form* form = FormOf(window);
    if (!form) return DefWindowProcW(window, message, wp, lp);
    switch (message) {
    case WM_COMMAND: OnCommand(*form, wp, lp); return 0;
    case WM_DRAWITEM: DrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return OnControlColour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp), *form);
    case WM_ERASEBKGND: FillBackground(window, reinterpret_cast<HDC>(wp), form->colour); return 1;
    case WM_CLOSE: form->Close(); return 0;
    case WM_MOVE: OnMove(window, *form); return 0;
    case WM_ACTIVATE: return OnActivate(window, *form, wp);
    case WM_SETFOCUS: RestoreFocus(window, *form); return 0;
    case DM_GETDEFID: return form->DefaultButton() ? MAKELRESULT(IDOK, DC_HASDEFID) : 0;
    default: return DefWindowProcW(window, message, wp, lp);
    }
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* panel = reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!panel) return DefWindowProcW(window, message, wp, lp);
    switch (message) {
    case WM_COMMAND: OnCommand(panel->form, wp, lp); return 0;
    case WM_DRAWITEM: DrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return OnControlColour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp), panel->form);
    case WM_ERASEBKGND: FillBackground(window, reinterpret_cast<HDC>(wp), panel->Background()); return 1;
    default: return DefWindowProcW(window, message, wp, lp);
    }
}

}  // namespace

bool IsFormWindow(HWND window) { return window && GetClassLongW(window, GCW_ATOM) == formClass; }

const wchar_t* OwnShapeClass(const wchar_t* systemClass) {
    static std::deque<std::wstring> registered;  // a deque keeps the names where they are
    const std::wstring name = std::wstring(L"Varulo") + systemClass;
    for (const std::wstring& n : registered)
        if (n == name) return n.c_str();
    WNDCLASSEXW copy{};
    copy.cbSize = sizeof copy;
    if (!GetClassInfoExW(nullptr, systemClass, &copy)) return systemClass;
    copy.style &= ~CS_PARENTDC;
    copy.hInstance = GetModuleHandleW(nullptr);
    copy.lpszClassName = name.c_str();
    if (!RegisterClassExW(&copy)) return systemClass;
    return registered.emplace_back(name).c_str();
}

bool RegisterClasses() {
    static const bool registered = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = FormProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                   0, 0, LR_DEFAULTSIZE));
        form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0));
        form.lpszClassName = kFormClass;
        WNDCLASSEXW panel = form;
        panel.lpfnWndProc = PanelProc;
        panel.hIcon = panel.hIconSm = nullptr;
        panel.lpszClassName = kPanelClass;
        formClass = RegisterClassExW(&form);
        return formClass != 0 && RegisterClassExW(&panel) != 0;
    }();
    return registered;
}

}  // namespace varulo::platform::win32
