// The keyboard of a dialog: Enter presses the default button, Escape the
// cancel button, Tab moves the focus over the tab stops and the arrow keys
// among the radio buttons, as a Windows dialog does; and the Escape key (or
// the window's close) can be polled while no events are dispatched.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/keysym.h>
#include <chrono>

#include "platform/fltk/fltk.h"
#include "platform/system.h"

namespace varulo::platform {
namespace fltk {
namespace {

bool Plain() { return !Fl::event_state(FL_CTRL | FL_ALT | FL_META); }

bool EnterKey() {
    int key = Fl::event_key();
    return (key == FL_Enter || key == FL_KP_Enter) && Plain();
}

// +1 for Down and Right, -1 for Up and Left, 0 for any other key.
int ArrowStep() {
    if (!Plain()) return 0;
    switch (Fl::event_key()) {
    case FL_Down:
    case FL_Right: return 1;
    case FL_Up:
    case FL_Left: return -1;
    default: return 0;
    }
}

// The form whose window the poll watches for a close (the one form shown).
Form*& watchedForm() {
    static Form* form = nullptr;
    return form;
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
// focus on; a dialog's Enter belongs to the default button. An arrow key
// that the focused control left (on a check box, a button, or up and down
// in an edit box) moves nothing, as in a Windows dialog; FLTK would move
// the focus to a neighbour.
int Panel::handle(int event) {
    if (event == FL_KEYBOARD && EnterKey()) return 0;
    if (event == FL_KEYBOARD && ArrowStep() != 0) return 1;
    if (event != FL_SHORTCUT || !EnterKey()) return Fl_Group::handle(event);
    for (int i = children(); i--;) {
        Fl_Widget* w = child(i);
        if (w->takesevents() && w->handle(FL_SHORTCUT)) return 1;
    }
    return 0;
}

int RadioButton::handle(int event) {
    // FLTK's Tab asks each widget in turn: a radio button that is not its
    // group's tab stop declines, a click on it takes the focus all the same.
    if (event == FL_FOCUS && Fl::event() != FL_PUSH && !control_.IsTabStop()) return 0;
    if (event == FL_KEYBOARD && Fl::focus() == this) {
        if (const int step = ArrowStep()) {
            Control& next = control_.SelectNextRadio(step > 0);
            if (Fl_Widget* w = WidgetOf(next)) w->take_focus();
            return 1;
        }
    }
    return Fl_Round_Button::handle(event);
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

void RouteWindowCallback(Fl_Window& window, Form& form) {
    window.callback(OnWindow, &form);
    watchedForm() = &form;
}

}  // namespace fltk

namespace {

// What the poll looks for in the display's queue.
struct StopEvents {
    KeyCode escape = 0;
    Atom protocols = None, deleteWindow = None;
};

Bool IsStopEvent(Display*, XEvent* e, XPointer arg) {
    const auto& s = *reinterpret_cast<const StopEvents*>(arg);
    if (e->type == KeyPress) return e->xkey.keycode == s.escape;
    return e->type == ClientMessage && e->xclient.message_type == s.protocols &&
           e->xclient.format == 32 && static_cast<Atom>(e->xclient.data.l[0]) == s.deleteWindow;
}

// A pass dispatches no events, so what the user does meanwhile waits in the
// display's queue. The poll takes from it, and from it only, what stops a
// pass: an Escape press, however short the tap and however long since the
// last poll, and the window manager's close, which closes the form (while
// the form closes, that is noted: Form::CloseAskedAgain).
bool StopQueued() {
    static StopEvents s{XKeysymToKeycode(fl_display, XK_Escape),
                        XInternAtom(fl_display, "WM_PROTOCOLS", False),
                        XInternAtom(fl_display, "WM_DELETE_WINDOW", False)};
    XEvent e;
    bool escape = false;
    while (XCheckIfEvent(fl_display, &e, IsStopEvent, reinterpret_cast<XPointer>(&s))) {
        if (e.type == KeyPress)
            escape = true;
        else if (Form* form = fltk::watchedForm())
            form->Close();
    }
    return escape;
}

// The X display's key state answers for Escape, and the queue for a tap
// between two polls and for the window's close. XQueryKeymap is a round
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
    if (asked == Clock::time_point{} || ++polls % 8 == 0) {
        const Clock::time_point now = Clock::now();
        if (now - asked >= std::chrono::milliseconds(4)) {
            down = StopQueued() || Fl::get_key(FL_Escape) != 0;
            asked = now;
        }
    }
    const Form* form = fltk::watchedForm();
    return down || (form && form->CloseAskedAgain());
}

// From the program's start: the backend is linked into the window's
// executable only.
const bool kAnswersForEscape = (SetEscapeKeyState(DisplayEscapeKeyDown), true);

}  // namespace

}  // namespace varulo::platform
