// The immediate repaint of a label while a long pass runs and no events are
// dispatched. The pass sets and repaints the label once per record, far more
// often than anyone can read, so those paints (RepaintSoon) are spaced out,
// and a label's text reaches its widget only when FLTK is about to draw (a
// paint here, or the event loop's flush); the last text is always painted,
// at the latest by the next RepaintNow or when the form closes. Each
// painted status text is also written to standard error, as the batch
// command does.
#include <FL/Fl.H>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/fltk/fltk.h"

namespace varulo::platform {
namespace fltk {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto paintInterval = std::chrono::milliseconds(40);
// Repaints between two readings of the clock once a paint has been done.
constexpr unsigned untimedRepaints = 16;

struct Repaints {
    Clock::time_point painted{};  // the epoch until the first paint
    unsigned untimed = 0;
    std::vector<Control*> pending;  // repainted since the last paint
    std::vector<Control*> stale;    // labels whose widgets still show an older text
    bool checkAdded = false;
};

Repaints& repaints() {
    static Repaints r;
    return r;
}

void AddOnce(std::vector<Control*>& list, Control* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

}  // namespace

void GiveLabels() {
    Repaints& r = repaints();
    for (Control* c : r.stale) {
        if (Fl_Widget* w = WidgetOf(*c)) {
            w->copy_label(ToUtf8(c->MadeText()).c_str());
            w->redraw();
        }
    }
    r.stale.clear();
}

namespace {

// FLTK calls its checks just before the event loop flushes the display.
void GiveLabelsBeforeFlush(void*) { GiveLabels(); }

void PaintPending() {
    Repaints& r = repaints();
    GiveLabels();
    for (Control* c : r.pending)
        if (Fl_Widget* w = WidgetOf(*c)) w->redraw();
    Fl::flush();
    for (Control* c : r.pending)
        if (c->kind == ControlKind::Label) std::fprintf(stderr, "%s\n", ToUtf8(c->Text()).c_str());
    r.pending.clear();
    r.painted = Clock::now();
    r.untimed = 0;
}

}  // namespace

void LabelChanged(Control& label) {
    Repaints& r = repaints();
    if (!r.checkAdded) {
        Fl::add_check(GiveLabelsBeforeFlush);
        r.checkAdded = true;
    }
    AddOnce(r.stale, &label);
}

void FlushRepaints() {
    if (!repaints().pending.empty()) PaintPending();
}

}  // namespace fltk

void Control::RepaintNow() {
    if (!fltk::WidgetOf(*this)) return;
    // A made text is new at every paint.
    if (maker_) fltk::LabelChanged(*this);
    fltk::AddOnce(fltk::repaints().pending, this);
    fltk::PaintPending();
}

void Control::RepaintSoon() {
    if (!fltk::WidgetOf(*this)) return;
    fltk::Repaints& r = fltk::repaints();
    if (maker_) fltk::LabelChanged(*this);
    fltk::AddOnce(r.pending, this);
    if (r.painted != fltk::Clock::time_point{} && ++r.untimed % fltk::untimedRepaints != 0) return;
    if (fltk::Clock::now() - r.painted >= fltk::paintInterval) fltk::PaintPending();
}

}  // namespace varulo::platform
