// The modal message box over the form, and the beep.
#include <cstdio>

#include "platform/system.h"
#include "platform/win32/forms_win32.h"

namespace platform {

void ShowMessage(Form& owner, const std::u16string& text) {
    HWND window = win32::WindowOf(owner);
    if (!window || !IsWindowVisible(window)) {
        std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
        return;
    }
    win32::FlushLabels();
    const std::u16string& title = win32::session().title.empty() ? owner.caption : win32::session().title;
    MessageBoxW(window, win32::Wide(text), win32::Wide(title), MB_OK);
}

void Beep() { MessageBeep(0xFFFF); }

}  // namespace platform
