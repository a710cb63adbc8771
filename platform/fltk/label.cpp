// The labels' text, drawn on a baseline of its own (fltk.h).
#include <FL/fl_draw.H>

#include "platform/fltk/fltk.h"

namespace varulo::platform::fltk {

void Label::draw() {
    draw_box();
    const char* text = label();
    if (!text || !*text) return;
    fl_push_clip(x(), y(), w(), h());
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    const int width = static_cast<int>(fl_width(text));
    const int left = alignment_ == Align::Centre ? x() + (w() - width) / 2 : x();
    fl_draw(text, left, y() + LabelBaseline(labelsize()));
    fl_pop_clip();
}

}  // namespace varulo::platform::fltk
