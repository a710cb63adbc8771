// What the files of the FLTK backend share; not part of the seam.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <string>
#include <vector>

#include "platform/forms.h"

namespace varulo::platform::fltk {

std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const char* text);
Fl_Color ToFlColour(Colour colour);

// options.cpp: FLTK's options at its defaults, read from no file; before
// anything of FLTK runs.
void UseDefaultOptions();

// application.cpp: the title that message boxes carry.
const std::u16string& ApplicationTitle();

// form.cpp: the native window of a form and the widget of a control.
Fl_Window* WindowOf(const Form& form);
Fl_Widget* WidgetOf(const Control& control);
// Builds the window and its widgets from the control objects (hidden).
void Realise(Form& form);
// Places and shows the realised window, the focus on the form's first
// focus (Form::FirstFocus).
void Show(Form& form);
// Reads the widgets' state back into the objects and deletes them.
void Unrealise(Form& form);

// screen.cpp: where windows stand. A frame is the decoration around a
// window's client area, in pixels on each side.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The frame around a window: none without a window manager.
Frame FrameOf(Fl_Window& window);
// Moves a client area at (x, y), w x h, whose frame does not lie whole on a
// screen onto the screen nearest to it.
void PlaceOnScreen(int& x, int& y, int w, int h, const Frame& frame);
// Shows a window with its frame's top left corner at (frameX, frameY), or
// moved onto a screen.
void ShowAtFrame(Fl_Window& window, int frameX, int frameY);
// Once the window manager has reported the frame of the shown window, moves
// the window by what the guess before it was off.
void KeepFrame(Fl_Window& window);

// caption.cpp: the caption of a shown window in its older, Latin-1 or
// compound text properties.
void NameWindow(Fl_Window& window, const std::string& utf8);

// fonts.cpp: maps FLTK's default face to one that has glyphs for every text
// of the form (the message box and FLTK's own dialogs use it too).
void ChooseFace(const Form& form);

// repaint.cpp: paints a status text that an immediate repaint left pending.
void FlushRepaints();
// A label's new text goes to its widget before FLTK next draws, or at once
// by GiveLabels.
void LabelChanged(Control& label);
void GiveLabels();

// label.cpp: a label draws its one line on a baseline of its own,
// LabelBaseline() below its top (forms.h).
class Label : public Fl_Widget {
public:
    Label(int x, int y, int w, int h, Align alignment) : Fl_Widget(x, y, w, h), alignment_(alignment) {}
    void draw() override;

private:
    Align alignment_;
};

// A panel of the form: the group of the controls it holds.
class Panel : public Fl_Group {
public:
    Panel(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}
    // keyboard.cpp: a panel passes Enter on, so that it reaches the
    // default button, and moves the focus with Tab alone.
    int handle(int event) override;
    // overlap.cpp: a child that lies under a rectangle (window coordinates)
    // of a later control draws only the rest, however often it alone is
    // redrawn.
    void Covers(const Fl_Widget& under, int x, int y, int w, int h);
    void draw() override;

private:
    struct Cover {
        const Fl_Widget* under;
        int x, y, w, h;
    };
    std::vector<Cover> covers_;
    void PushClipFor(const Fl_Widget& child) const;
};

// keyboard.cpp: the keyboard behaviour of a dialog.

// A push button: Enter presses it while it has the focus, and anywhere in
// the window when it is the default button (drawn with a dark frame).
class PushButton : public Fl_Button {
public:
    PushButton(int x, int y, int w, int h, bool isDefault)
        : Fl_Button(x, y, w, h), isDefault_(isDefault) {}
    int handle(int event) override;
    void draw() override;

private:
    bool isDefault_;
};

// A radio button: the focus comes to it by a click, or by Tab while it is
// its group's tab stop (Control::IsTabStop); the arrow keys select the next
// or previous one of its group and move the focus there.
class RadioButton : public Fl_Round_Button {
public:
    RadioButton(int x, int y, int w, int h, Control& control)
        : Fl_Round_Button(x, y, w, h), control_(control) {}
    int handle(int event) override;

private:
    Control& control_;
};

// Escape presses the form's cancel button; the window manager's close
// closes the form, also while the form closes and nothing is dispatched
// (the Escape poll looks for it).
void RouteWindowCallback(Fl_Window& window, Form& form);

}  // namespace varulo::platform::fltk
