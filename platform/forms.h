// The windowing half of the platform layer: an application object and one
// fixed-size form made of plain control objects.
//
// A Control carries the design-time properties that the form sets (kind,
// parent panel, position, size, caption, checked, default/cancel role, tab
// order, colour). The backend realises the controls as native widgets when
// the form is shown and keeps their state: Text(), Checked() and the setters
// go to the native widget while it exists and to the object otherwise, so the
// form's logic reads and writes controls the same way with or without a
// display. One backend is linked per executable: platform/headless/,
// platform/fltk/ or platform/win32/. What does not depend on the backend
// (the roles, colours and order of the controls, the radio group, the
// closing) is written once, in platform/forms.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varulo::platform {

// red + green * 256 + blue * 65536
using Colour = uint32_t;
constexpr Colour MoneyGreen = 192 + 220 * 256 + 192 * 65536;

enum class ControlKind { Panel, Label, RadioButton, Edit, CheckBox, Button };
enum class Align { Left, Centre };

class Form;

class Control {
public:
    Control(Form& form, ControlKind kind, const char* name, Control* parent);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Design-time properties, set by the form before it is shown. Positions
    // are relative to the parent panel (or to the form's client area).
    ControlKind kind;
    std::string name;
    Control* parent;
    int left = 0, top = 0, width = 0, height = 0;
    int tabOrder = 0;  // within the parent
    bool tabStop = true;
    Align alignment = Align::Left;
    bool hasColour = false;  // paints its background in `colour`
    Colour colour = 0;
    bool isDefault = false;  // Enter presses it
    bool isCancel = false;   // Escape presses it
    bool numeric = false;    // a number box: on Windows the input method is off as it gets the focus
    std::function<void()> onClick;

    // State, through the backend.
    std::u16string Text() const;
    void SetText(const std::u16string& text);
    // For a text that changes far more often than anyone can read (a
    // pass's progress, once per record): the text that `make` builds, built
    // only when the control is painted or its text is read, so that a
    // change costs no text at all. SetText ends it.
    void SetTextMaker(std::function<std::u16string()> make);
    bool Checked() const;
    void SetChecked(bool checked);  // a radio button unchecks its siblings
    // Repaints the control at once, without dispatching any events.
    void RepaintNow();
    // The same for a text that changes far more often than anyone can read
    // (a pass's progress, once per record): painted at once when the last
    // paint is a moment old, else left for a later one, and painted at the
    // latest by the next RepaintNow or when the form closes.
    void RepaintSoon();
    // Runs the click handler, as a click on the control does, while the
    // form is open.
    void Click();

    // The keyboard focus, by the same rules on every backend. The radio
    // buttons of one parent are one group, which the focus enters at one
    // place: a radio button is a tab stop while it is checked (or, while
    // none of its group is, when it is the group's first).
    bool TakesFocus() const;
    bool IsTabStop() const;
    // What an arrow key does on a radio button: selects the next (forward)
    // or the previous button of its group in tab order, wrapping, and runs
    // its click handler. Returns it, for the backend to give it the focus.
    Control& SelectNextRadio(bool forward);

    void SetBounds(int l, int t, int w, int h) { left = l; top = t; width = w; height = h; }
    // The colour its background is painted in: its own, else the nearest
    // parent's, else the form's.
    Colour Background() const;

    Form& form;
    // Backend storage: the design text and state, and the native widget.
    std::u16string text_;
    std::function<std::u16string()> maker_;  // builds text_ when it is needed
    // The text to paint: text_, built first when a maker stands for it.
    const std::u16string& MadeText();
    bool checked_ = false;
    void* native_ = nullptr;
    // The backend's half of SetChecked: this control's own state.
    void StoreChecked(bool checked);
};

class Form {
public:
    Form();
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::u16string caption;
    // Screen position of the window's frame, its left and top edge (where a
    // window has no frame, of the window itself).
    int left = 0, top = 0;
    int clientWidth = 0, clientHeight = 0;
    Colour colour = 0;
    std::u16string fontName = u"Tahoma";
    int fontHeight = 13;  // character height in pixels

    std::function<void()> onShow;
    std::function<void()> onClose;
    // The control that has the focus when the form is shown (onShow may set
    // it); nullptr, or one that is no tab stop: the first tab stop.
    Control* activeControl = nullptr;

    // The controls in creation order (filled by Control's constructor).
    std::vector<Control*> controls;
    // The button that Enter presses, the one that Escape presses (nullptr
    // when there is none).
    Control* DefaultButton() const;
    Control* CancelButton() const;
    // The children of parent (nullptr: the form's own), in the order the
    // focus visits them: panels and the controls that take the focus by
    // their tab order, then the labels in creation order. The backends
    // build their native windows in this order.
    std::vector<Control*> ChildrenInTabOrder(const Control* parent) const;
    // Where the focus starts (and where it goes back to when the form is
    // activated and had none): activeControl while it is a tab stop, else
    // the first tab stop in tab order, panels walked into (nullptr when
    // there is none).
    Control* FirstFocus() const;
    // The siblings that lie over a control: those made after it that
    // overlap it (a radio button's blank caption runs under its edit box).
    // Its whole rectangle stays its own; it paints only what they leave.
    std::vector<const Control*> LyingOver(const Control& c) const;

    // Asks the form to close: onClose runs once, then the backend hides the
    // form, and the message loop ends. A close asked for while onClose runs
    // (the user closes the window during a pass) does not close it again:
    // it is noted, and the key state answers for it as for Escape.
    void Close();
    bool IsOpen() const;
    // Whether the form was asked to close while it was closing.
    bool CloseAskedAgain() const { return closeAskedAgain_; }
    // The form's current screen position (the frame), as the user left it.
    int Left() const;
    int Top() const;

    void* native_ = nullptr;
    bool open_ = false;
    bool closing_ = false;
    bool closeAskedAgain_ = false;
    // The backend's half of Close, after onClose: paints what is pending,
    // keeps where the window stood and hides it.
    void Dismiss();
};

// Where a label's one line of text stands: its baseline, in pixels below
// the label's top, for a character height of fontHeight. FLTK and a STATIC
// control draw from the top of the face's line; the form's own face
// (Tahoma) has its baseline one character height down, but the faces that
// stand in for it with Japanese glyphs keep more room above their
// characters, and the bottom of the text (the legs of 完) fell past the
// bottom edge of a label 16 pixels high. A pixel above one character
// height, the characters of either stand whole, clear of both edges.
int LabelBaseline(int fontHeight);

// The application object.
namespace Application {
void Initialize();
void SetMainFormOnTaskBar(bool onTaskBar);
void SetTitle(const std::u16string& title);
// Shows the form (its onShow runs first), runs the message loop until it has
// closed. Returns the process exit status: 0, or non-zero when no window
// could be opened (then nothing has run).
int Run(Form& mainForm);
}  // namespace Application

// A modal message box over the form, with an OK button.
void ShowMessage(Form& owner, const std::u16string& text);
// The system's default beep (MessageBeep(0xFFFF) on Windows).
void Beep();

}  // namespace varulo::platform
