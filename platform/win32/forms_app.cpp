// The application object: the session's settings and the message loop.
#include "platform/win32/forms_win32.h"

#include <commctrl.h>

#include <cstdio>

namespace varulo::platform {

namespace win32 {

Session& session() {
    static Session s;
    return s;
}

namespace {

void Show(Form& form) {
    HWND window = WindowOf(form);
    PlaceOnScreen(form);
    FlushLabels();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(FirstFocus(form));
}

// Until the form has closed. The labels whose text changed are painted
// before the loop waits, so that a text set outside a pass shows at once.
void MessageLoop(Form& form) {
    MSG msg;
    while (form.IsOpen()) {
        FlushLabels();
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        if (!PreTranslateKey(msg) && !IsDialogMessageW(WindowOf(form), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (form.IsOpen()) TrackDefaultButton(form);
    }
}

void ReleaseResources() {
    ReleasePaintResources();
    Session& s = session();
    if (s.font) DeleteObject(s.font);
    s.font = nullptr;
    s.savedFocus = s.trackedFocus = nullptr;
}

}  // namespace

}  // namespace win32

namespace Application {

void Initialize() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

void SetMainFormOnTaskBar(bool onTaskBar) { win32::session().onTaskBar = onTaskBar; }
void SetTitle(const std::u16string& title) { win32::session().title = title; }

int Run(Form& form) {
    if (!win32::CreateFormWindow(form)) {
        // Seen by whoever started it from a console, and by the user.
        static constexpr wchar_t kCannotShow[] = L"ウィンドウを表示できません。";
        std::fprintf(stderr, "ウィンドウを表示できません。\n");
        MessageBoxW(nullptr, kCannotShow, win32::Wide(win32::session().title), MB_OK | MB_ICONERROR);
        return 1;
    }
    form.open_ = true;
    win32::session().form = &form;
    if (form.onShow) form.onShow();
    if (form.IsOpen()) {
        win32::Show(form);
        win32::MessageLoop(form);
    }
    // A loop ended by WM_QUIT from elsewhere still closes the form.
    form.Close();
    win32::session().form = nullptr;
    win32::ReleaseResources();
    return 0;
}

}  // namespace Application

}  // namespace varulo::platform
