// Private to the Win32 window backend: what its files share. The form is a
// top-level window of its own class that takes the dialog keys through
// IsDialogMessageW; the panels are child windows of a second class; the
// other controls are the system's STATIC, EDIT and BUTTON windows. Each
// native window keeps its Control (or, for the form's window, its Form) in
// GWLP_USERDATA.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/forms.h"

namespace varulo::platform::win32 {

// What lives as long as the application.
struct Session {
    std::u16string title;
    Form* form = nullptr;  // the form shown, from its showing to the end of its close
    bool onTaskBar = true;
    HFONT font = nullptr;
    HWND savedFocus = nullptr;    // the control that had the focus when the form was deactivated
    HWND trackedFocus = nullptr;  // the focus the default button was last matched to
    std::vector<std::pair<Colour, HBRUSH>> brushes;
};
Session& session();

inline HWND WindowOf(const Control& c) { return static_cast<HWND>(c.native_); }
inline HWND WindowOf(const Form& f) { return static_cast<HWND>(f.native_); }
inline const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// The Control of a child window of a form; nullptr for any other window.
Control* ControlOf(HWND window);

// The window of the form's first focus (Form::FirstFocus), or nullptr.
HWND FirstFocus(const Form& form);
// A radio button's group keeps one tab stop (Control::IsTabStop): WS_TABSTOP
// follows the checks.
void KeepTabStops(const Control& radio);

// forms_procs.cpp: the window classes of the form and of the panels.
extern const wchar_t kFormClass[];
extern const wchar_t kPanelClass[];
bool RegisterClasses();
bool IsFormWindow(HWND window);
// A copy of a system control class that paints within its own window's
// shape: BUTTON and EDIT draw on their parent's DC (CS_PARENTDC), which
// the shape of a window does not clip (seen under Wine). The system class
// itself when no copy can be made.
const wchar_t* OwnShapeClass(const wchar_t* systemClass);

// forms_window.cpp: the native windows of a form.
bool CreateFormWindow(Form& form);
void DestroyFormWindow(Form& form);
DWORD FormStyle();
DWORD FormExStyle();

// forms_paint.cpp: colours, labels, and the spaced-out repaint of labels.
LRESULT OnControlColour(HDC dc, HWND child, const Form& form);
// A label (an owner-drawn STATIC) draws its one line on a baseline of its
// own, LabelBaseline() below its top (forms.h).
void DrawLabel(const DRAWITEMSTRUCT& item);
void FillBackground(HWND window, HDC dc, Colour colour);
void MarkLabel(Control& label, bool repaint);
void FlushLabels();
void ReleasePaintResources();

// forms_keys.cpp: the keys that a dialog handles beyond IsDialogMessageW,
// and the Escape poll of a pass.
bool PreTranslateKey(const MSG& msg);
void TrackDefaultButton(const Form& form);

// forms_screen.cpp
void PlaceOnScreen(Form& form);

// forms_ime.cpp: an edit box for a number turns the input method off
// whenever it gets the focus.
void StartWithInputMethodOff(HWND edit);

}  // namespace varulo::platform::win32
