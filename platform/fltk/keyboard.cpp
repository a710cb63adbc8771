// The keyboard of a dialog: Enter presses the default button, Escape the
// cancel button, and the Escape key can be polled while no events are
// dispatched.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <chrono>

#include "platform/fltk/fltk.h"
#include "platform/system.h"

namespace platform {
namespace fltk {
namespace {

bool EnterKey() {
    int key = Fl::event_key();
    return (key == FL_Enter || key == FL_KP_Enter) && !Fl::event_state(FL_CTRL | FL_ALT | FL_META);
}

void OnWindow(Fl_Widget*, void* data) {
    Form& form = *static_cast<Form*>(data);
    // FLTK calls the window's callback for an Escape that no widget took,
    // and for the window manager's close.
    bool escape = Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape;
    if (!escape) {
        form.Close();
        return;
    }
    if (Control* cancel = form.CancelButton()) cancel->Click();
}

}  // namespace

// Fl_Group answers an Enter that none of its children took by moving the
// focus on; a dialog's Enter belongs to the default button.
int Panel::handle(int event) {
    if (event == FL_KEYBOARD && EnterKey()) return 0;
    if (event != FL_SHORTCUT || !EnterKey()) return Fl_Group::handle(event);
    for (int i = children(); i--;) {
        Fl_Widget* w = child(i);
        if (w->takesevents() && w->handle(FL_SHORTCUT)) return 1;
    }
    return 0;
}

int PushButton::handle(int event) {
    bool mine = (event == FL_KEYBOARD && Fl::focus() == this) || (event == FL_SHORTCUT && isDefault_);
    if (mine && EnterKey()) {
        do_callback();
        return 1;
    }
    return Fl_Button::handle(event);
}

void PushButton::draw() {
    Fl_Button::draw();
    if (!isDefault_) return;
    fl_color(FL_FOREGROUND_COLOR);
    fl_rect(x(), y(), w(), h());
}

void RouteWindowCallback(Fl_Window& window, Form& form) { window.callback(OnWindow, &form); }

}  // namespace fltk

namespace {

// The X display's key state answers for Escape. XQueryKeymap is a round
// trip to the server (tens of microseconds), and a generation pass polls
// once per step: asking every few milliseconds still catches any human key
// press. The clock itself is read only every eighth poll once the server
// has been asked: a pass polls once per step, microseconds apart.
bool DisplayEscapeKeyDown() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point asked{};
    static bool down = false;
    static unsigned polls = 0;
    if (!fl_display) return false;
    if (asked != Clock::time_point{} && ++polls % 8 != 0) return down;
    Clock::time_point now = Clock::now();
    if (now - asked >= std::chrono::milliseconds(4)) {
        down = Fl::get_key(FL_Escape) != 0;
        asked = now;
    }
    return down;
}

// From the program's start: the backend is linked into the window's
// executable only.
const bool kAnswersForEscape = (SetEscapeKeyState(DisplayEscapeKeyDown), true);

}  // namespace

}  // namespace platform
