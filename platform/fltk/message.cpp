// The modal message box over the form, and the beep.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <algorithm>
#include <cstdio>

#include "platform/fltk/fltk.h"

namespace varulo::platform {
namespace fltk {
namespace {

constexpr int margin = 16, buttonWidth = 75, buttonHeight = 23;

void OnOk(Fl_Widget*, void* data) { static_cast<Fl_Window*>(data)->hide(); }

std::u16string MessageTitle(const Form& owner) {
    return ApplicationTitle().empty() ? owner.caption : ApplicationTitle();
}

// The text at the top left, the OK button centred under it; Enter, Escape
// and the window manager's close all dismiss it.
Fl_Window* BuildBox(const Form& owner, const std::string& text) {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    int tw = 0, th = 0;
    fl_measure(text.c_str(), tw, th, 0);
    int w = std::max(tw, buttonWidth) + 2 * margin;
    int h = margin + th + margin + buttonHeight + margin / 2;
    Fl_Group::current(nullptr);
    auto* box = new Fl_Window(w, h);
    box->copy_label(ToUtf8(MessageTitle(owner)).c_str());
    auto* label = new Fl_Box(margin, margin, tw, th);
    label->copy_label(text.c_str());
    label->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    auto* ok = new PushButton((w - buttonWidth) / 2, h - margin / 2 - buttonHeight, buttonWidth,
                              buttonHeight, true);
    ok->label("OK");
    ok->callback(OnOk, box);
    box->end();
    box->set_modal();
    return box;
}

void CentreOver(Fl_Window& box, Fl_Window& owner) {
    int x = owner.x() + (owner.w() - box.w()) / 2, y = owner.y() + (owner.h() - box.h()) / 2;
    PlaceOnScreen(x, y, box.w(), box.h(), FrameOf(owner));
    box.position(x, y);
}

// Before the form is shown (a run that ends at its start), in the middle of
// the main screen.
void CentreOnScreen(Fl_Window& box) {
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h, 0);
    box.position(x + (w - box.w()) / 2, y + (h - box.h()) / 2);
}

}  // namespace
}  // namespace fltk

// Standard error carries every message too, as it carries the status texts.
void ShowMessage(Form& owner, const std::u16string& text) {
    std::string utf8 = fltk::ToUtf8(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
    Fl_Window* window = fltk::WindowOf(owner);
    if (!window) return;
    Fl_Window* box = fltk::BuildBox(owner, utf8);
    if (window->shown())
        fltk::CentreOver(*box, *window);
    else
        fltk::CentreOnScreen(*box);
    box->show();
    fltk::NameWindow(*box, fltk::ToUtf8(fltk::MessageTitle(owner)));
    while (box->shown()) Fl::wait();
    delete box;
}

void Beep() { fl_beep(FL_BEEP_DEFAULT); }

}  // namespace varulo::platform
