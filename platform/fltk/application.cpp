// The application object and the message loop on X11.
#include <FL/Fl.H>
#include <FL/x.H>
#include <cstdio>

#include "platform/fltk/fltk.h"

namespace varulo::platform {
namespace fltk {
namespace {

std::u16string& title() {
    static std::u16string t;
    return t;
}

// FLTK ends the process when it cannot open the display; the command must
// instead end cleanly, having touched no file.
bool OpenDisplay() {
    if (fl_display) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        if (*name)
            std::fprintf(stderr, "X ディスプレイ \"%s\" を開けません。"
                                 "ウィンドウを表示できません。\n", name);
        else
            std::fprintf(stderr, "X ディスプレイが設定されていません（DISPLAY）。"
                                 "ウィンドウを表示できません。\n");
        return false;
    }
    fl_open_display(display);
    return true;
}

}  // namespace

const std::u16string& ApplicationTitle() { return title(); }

}  // namespace fltk

namespace Application {

void Initialize() {}
void SetMainFormOnTaskBar(bool) {}
void SetTitle(const std::u16string& text) { fltk::title() = text; }

int Run(Form& form) {
    fltk::UseDefaultOptions();
    if (!fltk::OpenDisplay()) return 1;
    fltk::Realise(form);
    form.open_ = true;
    if (form.onShow) form.onShow();
    if (form.open_) {
        fltk::ChooseFace(form);
        fltk::Show(form);
    }
    while (form.IsOpen()) {
        Fl_Window* window = fltk::WindowOf(form);
        if (!window->shown()) {
            form.Close();
            continue;
        }
        Fl::wait();
        fltk::KeepFrame(*window);
    }
    fltk::Unrealise(form);
    return 0;
}

}  // namespace Application
}  // namespace varulo::platform
