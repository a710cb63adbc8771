// The native windows of a form: its top-level window, the panels, and one
// system control per Control, created in tab order so that the dialog keys
// walk them in that order.
#include <algorithm>

#include "platform/win32/forms_win32.h"

namespace varulo::platform::win32 {

namespace {

constexpr int kFirstControlId = 100;  // below are IDOK and IDCANCEL

struct Kind {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
    bool focusable;
};

Kind KindOf(const Control& c) {
    switch (c.kind) {
    case ControlKind::Panel: return {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, false};
    case ControlKind::Label: return {L"STATIC", SS_OWNERDRAW, 0, false};  // DrawLabel
    case ControlKind::RadioButton: return {L"BUTTON", BS_RADIOBUTTON, 0, true};
    case ControlKind::Edit: return {L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, true};
    case ControlKind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX, 0, true};
    case ControlKind::Button:
        return {L"BUTTON", static_cast<DWORD>(c.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, true};
    }
    return {L"STATIC", 0, 0, false};
}

int IdOf(const Form& form, const Control& c) {
    if (c.kind == ControlKind::Button && c.isDefault) return IDOK;
    if (c.kind == ControlKind::Button && c.isCancel) return IDCANCEL;
    const auto at = std::find(form.controls.begin(), form.controls.end(), &c);
    return kFirstControlId + static_cast<int>(at - form.controls.begin());
}

// A group runs from one WS_GROUP control to the next: the radio buttons
// with the edit boxes between them are one, so that the arrow keys stay
// among them; the next check box, button or label starts another.
bool StartsGroup(const Control* previous, const Control& c, bool& inRadios) {
    const bool radio = c.kind == ControlKind::RadioButton;
    const bool rides = radio || c.kind == ControlKind::Edit;
    const bool starts = !previous || (radio && !inRadios) || (inRadios && !rides) ||
                        (c.kind == ControlKind::Label && previous->kind != ControlKind::Label);
    inRadios = radio || (inRadios && rides);
    return starts;
}

HWND CreateControl(Form& form, Control& c, HWND parent, bool group) {
    const Kind kind = KindOf(c);
    DWORD style = WS_CHILD | WS_VISIBLE | kind.style;
    if (kind.focusable && c.IsTabStop()) style |= WS_TABSTOP;
    if (group) style |= WS_GROUP;
    const bool givesWay = !form.LyingOver(c).empty();
    const wchar_t* windowClass = givesWay ? OwnShapeClass(kind.windowClass) : kind.windowClass;
    HWND window = CreateWindowExW(kind.exStyle, windowClass, Wide(c.text_), style, c.left, c.top,
                                  c.width, c.height, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(form, c))),
                                  GetModuleHandleW(nullptr), &c);
    if (!window) return nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(session().font), FALSE);
    if (c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox)
        SendMessageW(window, BM_SETCHECK, c.checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
    if (c.kind == ControlKind::Edit && c.numeric) StartWithInputMethodOff(window);
    // Each new window goes last among its siblings: the order of creation.
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    c.native_ = window;
    return window;
}

// The windows stand in tab order, which is not the order in which the
// controls lie over each other: a control leaves out the place of those
// that lie over it.
void GiveWayToLaterSiblings(const Form& form, const Control& c) {
    HRGN shape = nullptr;
    for (const Control* later : form.LyingOver(c)) {
        const Control& s = *later;
        if (!shape) shape = CreateRectRgn(0, 0, c.width, c.height);
        HRGN cut = CreateRectRgn(s.left - c.left, s.top - c.top, s.left - c.left + s.width,
                                 s.top - c.top + s.height);
        CombineRgn(shape, shape, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    if (shape) SetWindowRgn(WindowOf(c), shape, FALSE);  // the window owns the region now
}

bool CreateChildren(Form& form, const Control* parent, HWND parentWindow) {
    const Control* previous = nullptr;
    bool inRadios = false;
    const std::vector<Control*> children = form.ChildrenInTabOrder(parent);
    for (Control* c : children) {
        HWND window = CreateControl(form, *c, parentWindow, StartsGroup(previous, *c, inRadios));
        if (!window) return false;
        if (c->kind == ControlKind::Panel && !CreateChildren(form, c, window)) return false;
        previous = c;
    }
    for (const Control* c : children) GiveWayToLaterSiblings(form, *c);
    // The system's own BM_SETCHECK gives a checked radio button WS_TABSTOP
    // and takes it from an unchecked one; the group's rule is ours.
    const auto radio = std::find_if(children.begin(), children.end(),
                                    [](const Control* c) { return c->kind == ControlKind::RadioButton; });
    if (radio != children.end()) KeepTabStops(**radio);
    return true;
}

// The state that the user may have changed stays with the control.
void KeepState(Control& c) {
    HWND window = WindowOf(c);
    if (c.kind == ControlKind::Edit) c.text_ = c.Text();
    if (c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox)
        c.checked_ = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace

HWND FirstFocus(const Form& form) {
    const Control* first = form.FirstFocus();
    return first ? WindowOf(*first) : nullptr;
}

void KeepTabStops(const Control& radio) {
    for (const Control* c : radio.form.controls) {
        HWND window = WindowOf(*c);
        if (c->kind != ControlKind::RadioButton || c->parent != radio.parent || !window) continue;
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        const LONG wanted = c->IsTabStop() ? style | WS_TABSTOP : style & ~WS_TABSTOP;
        if (wanted != style) SetWindowLongW(window, GWL_STYLE, wanted);
    }
}

Control* ControlOf(HWND window) {
    // Only the children of a form keep a Control in their user data.
    if (!window || !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) return nullptr;
    if (!IsFormWindow(GetAncestor(window, GA_ROOT))) return nullptr;
    auto* c = reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return c && WindowOf(*c) == window ? c : nullptr;
}

DWORD FormStyle() { return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN; }
DWORD FormExStyle() { return WS_EX_CONTROLPARENT | (session().onTaskBar ? WS_EX_APPWINDOW : 0); }

bool CreateFormWindow(Form& form) {
    if (!RegisterClasses()) return false;
    // Hidden until shown (and placed), its client area of the form's size.
    RECT frame{0, 0, form.clientWidth, form.clientHeight};
    AdjustWindowRectEx(&frame, FormStyle(), FALSE, FormExStyle());
    HWND window = CreateWindowExW(FormExStyle(), kFormClass, Wide(form.caption), FormStyle(),
                                  form.left, form.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), &form);
    if (!window) return false;
    form.native_ = window;
    Session& s = session();
    if (!s.font)
        s.font = CreateFontW(-form.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Wide(form.fontName));
    if (CreateChildren(form, nullptr, window)) return true;
    DestroyFormWindow(form);
    return false;
}

void DestroyFormWindow(Form& form) {
    HWND window = WindowOf(form);
    if (!window) return;
    for (Control* c : form.controls) {
        if (!WindowOf(*c)) continue;
        KeepState(*c);
        c->native_ = nullptr;
    }
    form.native_ = nullptr;
    DestroyWindow(window);
}

}  // namespace varulo::platform::win32
