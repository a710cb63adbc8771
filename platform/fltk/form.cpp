// The form and its controls as FLTK widgets: built from the control objects
// when the form is shown, read back into them when it has closed.
#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>

#include "platform/fltk/fltk.h"
#include "platform/system.h"

namespace varulo::platform {
namespace fltk {

std::string ToUtf8(const std::u16string& text) { return Utf16ToUtf8(text); }
std::u16string FromUtf8(const char* text) { return text ? Utf8ToUtf16(text) : std::u16string(); }

Fl_Color ToFlColour(Colour c) { return fl_rgb_color(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Fl_Window* WindowOf(const Form& form) { return static_cast<Fl_Window*>(form.native_); }
Fl_Widget* WidgetOf(const Control& control) { return static_cast<Fl_Widget*>(control.native_); }

namespace {

Fl_Color Background(const Control& c) { return ToFlColour(c.Background()); }

void OnClick(Fl_Widget*, void* data) { static_cast<Control*>(data)->Click(); }

// Labels and the round and square buttons paint their own background, so
// that a changed text or state repaints cleanly without its parent.
void FlatBackground(Fl_Widget& w, const Control& c) {
    w.box(FL_FLAT_BOX);
    w.color(Background(c));
}

Fl_Widget* MakePanel(Control& c, int x, int y) {
    auto* p = new Panel(x, y, c.width, c.height);
    p->end();
    p->box(FL_THIN_UP_BOX);
    p->color(Background(c));
    return p;
}

Fl_Widget* MakeLabel(Control& c, int x, int y) {
    auto* w = new Label(x, y, c.width, c.height, c.alignment);
    FlatBackground(*w, c);
    return w;
}

Fl_Widget* MakeRadioButton(Control& c, int x, int y) {
    auto* w = new RadioButton(x, y, c.width, c.height, c);
    w->type(FL_RADIO_BUTTON);
    FlatBackground(*w, c);
    w->callback(OnClick, &c);
    return w;
}

Fl_Widget* MakeEdit(Control& c, int x, int y) {
    auto* w = new Fl_Input(x, y, c.width, c.height);
    if (c.hasColour) w->color(ToFlColour(c.colour));
    w->when(FL_WHEN_NEVER);
    return w;
}

Fl_Widget* MakeCheckBox(Control& c, int x, int y) {
    auto* w = new Fl_Check_Button(x, y, c.width, c.height);
    FlatBackground(*w, c);
    w->callback(OnClick, &c);
    return w;
}

Fl_Widget* MakeButton(Control& c, int x, int y) {
    auto* w = new PushButton(x, y, c.width, c.height, c.isDefault);
    if (c.hasColour) w->color(ToFlColour(c.colour));
    w->callback(OnClick, &c);
    return w;
}

using Maker = Fl_Widget* (*)(Control&, int x, int y);
// Indexed by ControlKind.
constexpr Maker makers[] = {MakePanel, MakeLabel, MakeRadioButton, MakeEdit, MakeCheckBox, MakeButton};

bool HasText(const Control& c) { return c.kind != ControlKind::Panel; }
bool HasCheck(const Control& c) {
    return c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox;
}

// The design state goes to the widget once it exists.
void Apply(Control& c, Fl_Widget& w) {
    if (!c.tabStop) w.clear_visible_focus();
    c.native_ = &w;
    if (HasText(c)) c.SetText(std::u16string(c.text_));
    if (HasCheck(c)) static_cast<Fl_Button&>(w).value(c.checked_ ? 1 : 0);
}

// The places of the controls that lie over each child of a panel (the
// form's own children are panels, which do not overlap).
void Layer(const Form& form, const Control& panel, Panel& group, int x0, int y0) {
    for (const Control* c : form.controls) {
        if (c->parent != &panel) continue;
        for (const Control* over : form.LyingOver(*c))
            group.Covers(*WidgetOf(*c), x0 + over->left, y0 + over->top, over->width, over->height);
    }
}

// FLTK places every widget in window coordinates; the controls are placed
// relative to their parent, whose client area starts at (x0, y0). FLTK
// moves the focus in the order of a group's children: the tab order.
void Build(Form& form, const Control* parent, Fl_Group& group, int x0, int y0) {
    for (Control* c : form.ChildrenInTabOrder(parent)) {
        int x = x0 + c->left, y = y0 + c->top;
        Fl_Widget* w = makers[static_cast<int>(c->kind)](*c, x, y);
        group.add(w);
        Apply(*c, *w);
        if (c->kind == ControlKind::Panel) Build(form, c, static_cast<Fl_Group&>(*w), x, y);
    }
    if (parent) Layer(form, *parent, static_cast<Panel&>(*WidgetOf(*parent)), x0, y0);
}

}  // namespace

void Realise(Form& form) {
    FL_NORMAL_SIZE = form.fontHeight;
    Fl_Group::current(nullptr);
    auto* window = new Fl_Double_Window(form.clientWidth, form.clientHeight);
    window->end();
    window->copy_label(ToUtf8(form.caption).c_str());
    window->xclass("Varulo");
    window->color(ToFlColour(form.colour));
    form.native_ = window;
    Build(form, nullptr, *window, 0, 0);
    RouteWindowCallback(*window, form);
}

void Show(Form& form) {
    ShowAtFrame(*WindowOf(form), form.left, form.top);
    NameWindow(*WindowOf(form), ToUtf8(form.caption));
    // FLTK would give the focus to the first widget that takes it once the
    // window has the keyboard; one inside the window is kept.
    if (Control* first = form.FirstFocus())
        if (Fl_Widget* w = WidgetOf(*first)) w->take_focus();
}

void Unrealise(Form& form) {
    GiveLabels();
    for (Control* c : form.controls) {
        if (!c->native_) continue;
        if (HasText(*c)) c->text_ = c->Text();
        if (HasCheck(*c)) c->checked_ = c->Checked();
        c->native_ = nullptr;
    }
    delete WindowOf(form);
    form.native_ = nullptr;
}

}  // namespace fltk

// A label's text is the design text: nobody types into a label, and its
// widget may not have the newest text yet.
std::u16string Control::Text() const {
    Fl_Widget* w = fltk::WidgetOf(*this);
    if (!w || kind == ControlKind::Label) return maker_ ? maker_() : text_;
    if (kind == ControlKind::Edit) return fltk::FromUtf8(static_cast<Fl_Input*>(w)->value());
    return fltk::FromUtf8(w->label());
}

void Control::SetText(const std::u16string& text) {
    maker_ = nullptr;
    text_ = text;
    Fl_Widget* w = fltk::WidgetOf(*this);
    if (!w) return;
    // The status label changes once per record during a pass.
    if (kind == ControlKind::Label) {
        fltk::LabelChanged(*this);
        return;
    }
    std::string utf8 = fltk::ToUtf8(text);
    if (kind == ControlKind::Edit) {
        // A value longer than the box shows its start, as a Windows edit box
        // does, not the end where FLTK leaves the cursor.
        auto* input = static_cast<Fl_Input*>(w);
        input->value(utf8.c_str());
        input->position(0);
        return;
    }
    w->copy_label(utf8.c_str());
    w->redraw();
}

bool Control::Checked() const {
    Fl_Widget* w = fltk::WidgetOf(*this);
    if (!w) return checked_;
    return static_cast<Fl_Button*>(w)->value() != 0;
}

void Control::StoreChecked(bool checked) {
    checked_ = checked;
    if (auto* w = static_cast<Fl_Button*>(fltk::WidgetOf(*this))) w->value(checked ? 1 : 0);
}

void Form::Dismiss() {
    fltk::FlushRepaints();
    if (Fl_Window* w = fltk::WindowOf(*this); w && w->shown()) {
        left = Left();
        top = Top();
        w->hide();
    }
}

bool Form::IsOpen() const { return open_; }

int Form::Left() const {
    Fl_Window* w = fltk::WindowOf(*this);
    return w && w->shown() ? w->x() - fltk::FrameOf(*w).left : left;
}

int Form::Top() const {
    Fl_Window* w = fltk::WindowOf(*this);
    return w && w->shown() ? w->y() - fltk::FrameOf(*w).top : top;
}

}  // namespace varulo::platform
