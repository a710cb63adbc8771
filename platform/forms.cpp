// What every window backend shares: the control objects register with their
// form in creation order, and the rules of a dialog that do not depend on
// how its windows are drawn.
#include "platform/forms.h"

#include <algorithm>

namespace varulo::platform {

Control::Control(Form& f, ControlKind k, const char* n, Control* p)
    : kind(k), name(n), parent(p), form(f) {
    // The form holds a plain pointer, and the place in this list counts: LyingOver takes later
    // entries as lying on top, and ButtonWith returns the first match.
    form.controls.push_back(this);
}

void Control::SetChecked(bool checked) {
    StoreChecked(checked);
    // Unchecking leaves the siblings alone, so a group can end up with no button checked;
    // IsTabStop provides for that.
    if (!checked || kind != ControlKind::RadioButton) return;
    for (Control* c : form.controls)
        if (c != this && c->kind == ControlKind::RadioButton && c->parent == parent)
            c->StoreChecked(false);
}

void Control::SetTextMaker(std::function<std::u16string()> make) {
    SetText(make());  // the backend learns of the label's new text once
    // Stored only after SetText, which drops the current maker and would drop this one too.
    maker_ = std::move(make);
}

// With a maker set, each call rebuilds text_, so a reference kept from an earlier call shows the
// newer text.
const std::u16string& Control::MadeText() {
    if (maker_) text_ = maker_();
    return text_;
}

void Control::Click() {
    if (onClick && form.IsOpen()) onClick();
}

namespace {

bool Focusable(ControlKind kind) {
    return kind == ControlKind::RadioButton || kind == ControlKind::Edit ||
           kind == ControlKind::CheckBox || kind == ControlKind::Button;
}

// The radio buttons of c's group, in tab order.
std::vector<Control*> RadioGroup(const Control& c) {
    std::vector<Control*> group;
    for (Control* r : c.form.ChildrenInTabOrder(c.parent))
        if (r->kind == ControlKind::RadioButton) group.push_back(r);
    return group;
}

}  // namespace

bool Control::TakesFocus() const { return tabStop && Focusable(kind); }

bool Control::IsTabStop() const {
    if (!TakesFocus()) return false;
    if (kind != ControlKind::RadioButton || Checked()) return true;
    const std::vector<Control*> group = RadioGroup(*this);
    const bool noneChecked = std::none_of(group.begin(), group.end(), [](const Control* r) { return r->Checked(); });
    // The group holds at least this button, so front() is valid here.
    return noneChecked && group.front() == this;
}

Control& Control::SelectNextRadio(bool forward) {
    const std::vector<Control*> group = RadioGroup(*this);
    const auto at = std::find(group.begin(), group.end(), this);
    if (at == group.end()) return *this;
    const size_t n = group.size(), i = static_cast<size_t>(at - group.begin());
    // Going back adds n - 1, since i is unsigned and 0 - 1 would wrap: of three buttons, the first
    // goes to (0 + 2) % 3 = 2, the last. A lone button gets itself.
    Control& next = *group[(i + (forward ? 1 : n - 1)) % n];
    // Checked before the click, so that the handler already finds the new choice.
    next.SetChecked(true);
    next.Click();
    return next;
}

Colour Control::Background() const {
    for (const Control* p = this; p; p = p->parent)
        if (p->hasColour) return p->colour;
    return form.colour;
}

int LabelBaseline(int fontHeight) { return fontHeight - 1; }

Form::Form() = default;
Form::~Form() = default;

namespace {

Control* ButtonWith(const Form& form, bool Control::*role) {
    for (Control* c : form.controls)
        if (c->kind == ControlKind::Button && c->*role) return c;
    return nullptr;
}

}  // namespace

Control* Form::DefaultButton() const { return ButtonWith(*this, &Control::isDefault); }
Control* Form::CancelButton() const { return ButtonWith(*this, &Control::isCancel); }

std::vector<Control*> Form::ChildrenInTabOrder(const Control* parent) const {
    std::vector<Control*> children;
    for (Control* c : controls)
        if (c->parent == parent) children.push_back(c);
    // Two labels compare as equal, and the stable sort then keeps their creation order, as it does
    // for equal tab orders. A label, a button with tabOrder 2 and an edit with 1 come out as edit,
    // button, label.
    std::stable_sort(children.begin(), children.end(), [](const Control* a, const Control* b) {
        const bool ta = a->kind != ControlKind::Label, tb = b->kind != ControlKind::Label;
        return ta != tb ? ta : ta && a->tabOrder < b->tabOrder;
    });
    return children;
}

namespace {

// Goes depth first: a panel is no tab stop itself, and one with none inside is passed over for its
// next sibling.
Control* FirstTabStop(const Form& form, const Control* parent) {
    for (Control* c : form.ChildrenInTabOrder(parent)) {
        if (c->IsTabStop()) return c;
        if (c->kind != ControlKind::Panel) continue;
        if (Control* inside = FirstTabStop(form, c)) return inside;
    }
    return nullptr;
}

}  // namespace

Control* Form::FirstFocus() const {
    if (activeControl && activeControl->IsTabStop()) return activeControl;
    return FirstTabStop(*this, nullptr);
}

namespace {

// Strict comparisons: controls that only share an edge, one ending at 10 and the next starting
// there, do not overlap.
bool Overlap(const Control& a, const Control& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

}  // namespace

std::vector<const Control*> Form::LyingOver(const Control& c) const {
    std::vector<const Control*> over;
    auto at = std::find(controls.begin(), controls.end(), &c);
    if (at == controls.end()) return over;
    // Positions are relative to the parent, so only siblings can be compared.
    for (auto later = at + 1; later != controls.end(); ++later)
        if ((*later)->parent == c.parent && Overlap(c, **later)) over.push_back(*later);
    return over;
}

void Form::Close() {
    if (closing_) closeAskedAgain_ = true;
    if (!open_ || closing_) return;
    // Set before onClose, so that a Close from inside it is noted above and returns. open_ stays
    // true until Dismiss is done; after that, a further Close does nothing.
    closing_ = true;
    if (onClose) onClose();
    Dismiss();
    open_ = false;
    closing_ = false;
}

}  // namespace varulo::platform
