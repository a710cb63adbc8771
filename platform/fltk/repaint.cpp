// The immediate repaint of a label while a long pass runs and no events are
// dispatched. The pass repaints once per record, far more often than anyone
// can read, so paints are spaced out; the last text is always painted, at
// the latest when the form closes. Each painted status text is also written
// to standard error, as the batch command does.
#include <FL/Fl.H>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/fltk/fltk.h"

namespace platform {
namespace fltk {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto paintInterval = std::chrono::milliseconds(40);

struct Repaints {
    Clock::time_point painted{};
    std::vector<Control*> pending;
};

Repaints& repaints() {
    static Repaints r;
    return r;
}

void PaintPending() {
    Repaints& r = repaints();
    Fl::flush();
    for (Control* c : r.pending)
        if (c->kind == ControlKind::Label) std::fprintf(stderr, "%s\n", ToUtf8(c->Text()).c_str());
    r.pending.clear();
    r.painted = Clock::now();
}

}  // namespace

void FlushRepaints() {
    if (!repaints().pending.empty()) PaintPending();
}

}  // namespace fltk

void Control::RepaintNow() {
    Fl_Widget* w = fltk::WidgetOf(*this);
    if (!w) return;
    w->redraw();
    fltk::Repaints& r = fltk::repaints();
    if (std::find(r.pending.begin(), r.pending.end(), this) == r.pending.end()) r.pending.push_back(this);
    if (fltk::Clock::now() - r.painted >= fltk::paintInterval) fltk::PaintPending();
}

}  // namespace platform
