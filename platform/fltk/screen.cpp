// Where a window goes: a stored position is kept while the window and its
// frame lie whole on one screen; otherwise (a screen was removed, or the
// position was edited) the window is moved the shortest way onto the screen
// nearest to it, so that it can always be seen and moved by its title bar.
// The frame is what FLTK itself assumes when it keeps a window on the screen
// (a title bar of 20 pixels, borders of 1), so that its own check then leaves
// the window where this one put it.
#include <FL/Fl.H>
#include <algorithm>
#include <climits>

#include "platform/fltk/fltk.h"

namespace platform::fltk {
namespace {

struct Rect {
    int x, y, w, h;
};

Rect WorkArea(int n) {
    Rect r{};
    Fl::screen_work_area(r.x, r.y, r.w, r.h, n);
    return r;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// How far the rectangle's centre lies outside the area (0 inside), squared.
long long Distance(const Rect& area, const Rect& r) {
    long long cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    long long dx = std::max({0LL, area.x - cx, cx - (area.x + area.w)});
    long long dy = std::max({0LL, area.y - cy, cy - (area.y + area.h)});
    return dx * dx + dy * dy;
}

int Clamp(int v, int low, int length, int size) { return std::max(low, std::min(v, low + length - size)); }

constexpr int titleBar = 20, border = 1;

}  // namespace

void PlaceOnScreen(int& x, int& y, int w, int h) {
    Rect frame{x - border, y - titleBar, w + 2 * border, h + titleBar + border};
    Rect nearest{};
    long long best = LLONG_MAX;
    for (int n = 0; n < Fl::screen_count(); ++n) {
        Rect area = WorkArea(n);
        if (Contains(area, frame)) return;
        if (long long d = Distance(area, frame); d < best) {
            best = d;
            nearest = area;
        }
    }
    if (best == LLONG_MAX) return;
    x = Clamp(frame.x, nearest.x, nearest.w, frame.w) + border;
    y = Clamp(frame.y, nearest.y, nearest.h, frame.h) + titleBar;
}

}  // namespace platform::fltk
