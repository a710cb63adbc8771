// Where a window goes. Its position is that of its frame, the window
// manager's decoration around the client area: the settings file keeps the
// frame's left and top edge. Without a window manager (a bare X server, as
// under Xvfb) nothing decorates a window: the frame is the window itself.
// With one, the frame is what the manager reports (_NET_FRAME_EXTENTS) once
// it has framed the window and, until then, the frame FLTK itself assumes
// (a title bar of 20 pixels, borders of 1); a window placed by that guess is
// moved once by the difference when the report comes.
//
// A window stays where it was stored while its frame lies whole on one
// screen's work area; otherwise (a screen was removed, the settings file
// edited) it is moved the shortest way onto the screen nearest to it, so
// that it can always be seen and moved by its title bar.
#include <FL/Fl.H>
#include <FL/x.H>
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/fltk/fltk.h"

namespace varulo::platform::fltk {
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

constexpr Frame kAssumed{1, 20, 1, 1};

// The 32-bit values of a window's property (at most four), or none.
std::vector<long> Values(Window window, const char* name) {
    Atom atom = XInternAtom(fl_display, name, False);
    Atom type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(fl_display, window, atom, 0, 4, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        format == 32 && data)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return values;
}

// An EWMH window manager says so on the root window.
bool ManagerRuns() {
    return !Values(RootWindow(fl_display, fl_screen), "_NET_SUPPORTING_WM_CHECK").empty();
}

// The frame the window manager reports for a shown window.
std::optional<Frame> Reported(Fl_Window& window) {
    if (!window.shown()) return std::nullopt;
    // left, right, top, bottom
    const std::vector<long> e = Values(fl_xid(&window), "_NET_FRAME_EXTENTS");
    if (e.size() != 4) return std::nullopt;
    const auto at = [&e](int i) { return static_cast<int>(e[i]); };
    return Frame{at(0), at(2), at(1), at(3)};
}

// The frame stored for the window that is shown, until the manager's report.
struct Placed {
    int frameX = 0, frameY = 0;
    bool awaitingReport = false;
};

Placed& placed() {
    static Placed p;
    return p;
}

}  // namespace

Frame FrameOf(Fl_Window& window) {
    if (!ManagerRuns()) return {};
    return Reported(window).value_or(kAssumed);
}

void PlaceOnScreen(int& x, int& y, int w, int h, const Frame& f) {
    Rect frame{x - f.left, y - f.top, w + f.left + f.right, h + f.top + f.bottom};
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
    x = Clamp(frame.x, nearest.x, nearest.w, frame.w) + f.left;
    y = Clamp(frame.y, nearest.y, nearest.h, frame.h) + f.top;
}

void ShowAtFrame(Fl_Window& window, int frameX, int frameY) {
    const Frame frame = FrameOf(window);
    int x = frameX + frame.left, y = frameY + frame.top;
    PlaceOnScreen(x, y, window.w(), window.h(), frame);
    window.position(x, y);
    window.show();
    // FLTK keeps the frame it assumes on the screen by itself, and so moves
    // a window that has none, or another frame, though it still reports the
    // position asked for.
    XMoveWindow(fl_display, fl_xid(&window), x, y);
    placed() = {x - frame.left, y - frame.top, ManagerRuns()};
}

void KeepFrame(Fl_Window& window) {
    Placed& p = placed();
    if (!p.awaitingReport) return;
    const std::optional<Frame> frame = Reported(window);
    if (!frame) return;
    p.awaitingReport = false;
    int x = p.frameX + frame->left, y = p.frameY + frame->top;
    PlaceOnScreen(x, y, window.w(), window.h(), *frame);
    if (x != window.x() || y != window.y()) window.position(x, y);
}

}  // namespace varulo::platform::fltk
