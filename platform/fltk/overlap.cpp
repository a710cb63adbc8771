// Controls that lie over others. FLTK draws a group's children in order
// when the whole group is drawn, but redraws a damaged child alone, over
// whatever lies on it: a radio button whose blank caption runs under its
// edit box would paint over the box's first characters at every click.
// So each child is drawn with the places of the controls over it cut out
// of the clip.
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include "platform/fltk/fltk.h"

namespace varulo::platform::fltk {

void Panel::Covers(const Fl_Widget& under, int x, int y, int w, int h) {
    covers_.push_back({&under, x, y, w, h});
}

// The child's own rectangle within the clip in force, less what covers it.
void Panel::PushClipFor(const Fl_Widget& child) const {
    fl_push_clip(child.x(), child.y(), child.w(), child.h());
    Fl_Region clip = nullptr;
    for (const Cover& c : covers_) {
        if (c.under != &child) continue;
        if (!clip) {
            clip = XCreateRegion();
            XUnionRegion(clip, fl_clip_region(), clip);
        }
        XRectangle place{static_cast<short>(c.x), static_cast<short>(c.y),
                         static_cast<unsigned short>(c.w), static_cast<unsigned short>(c.h)};
        Fl_Region cut = XCreateRegion();
        XUnionRectWithRegion(&place, cut, cut);
        XSubtractRegion(clip, cut, clip);
        XDestroyRegion(cut);
    }
    if (clip) fl_clip_region(clip);  // replaces, and frees, the region pushed
}

void Panel::draw() {
    const bool whole = (damage() & ~FL_DAMAGE_CHILD) != 0;
    if (whole) {
        draw_box();
        draw_label();
    }
    for (int i = 0; i < children(); ++i) {
        Fl_Widget& child = *this->child(i);
        PushClipFor(child);
        if (whole)
            draw_child(child);
        else
            update_child(child);
        fl_pop_clip();
    }
}

}  // namespace varulo::platform::fltk
