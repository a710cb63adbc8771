// What every window backend shares: the control objects register with their
// form in creation order.
#include "platform/forms.h"

namespace platform {

Control::Control(Form& f, ControlKind k, const char* n, Control* p)
    : kind(k), name(n), parent(p), form(f) {
    form.controls.push_back(this);
}

Form::Form() = default;
Form::~Form() = default;

}  // namespace platform
