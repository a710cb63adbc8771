// Number boxes and the input method. A Japanese user types a number with
// the input method off, as in the number fields of other Japanese programs:
// it is turned off each time such a box gets the focus, and stays the
// user's to turn on again (what it then gives is read as meant all the
// same: app/typed_number.h).
#include "platform/win32/forms_win32.h"

#include <commctrl.h>
#include <imm.h>

namespace varulo::platform::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

void InputMethodOff(HWND edit) {
    HIMC context = ImmGetContext(edit);
    if (!context) return;  // no input method
    ImmSetOpenStatus(context, FALSE);
    ImmReleaseContext(edit, context);
}

LRESULT CALLBACK NumberBoxProc(HWND edit, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (message == WM_SETFOCUS) InputMethodOff(edit);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, NumberBoxProc, kSubclassId);
    return DefSubclassProc(edit, message, wp, lp);
}

}  // namespace

void StartWithInputMethodOff(HWND edit) { SetWindowSubclass(edit, NumberBoxProc, kSubclassId, 0); }

}  // namespace varulo::platform::win32
