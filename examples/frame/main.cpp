// frame: a rectangle around everything selected (lines, circles, arcs and
// ellipses as the curves they draw, points), a margin away, drawn as one
// polyline in the host's current layer, colour, line type and width. With
// nothing to frame it leaves the exchange file as it is.
#include <cstdio>
#include <string>

#include <varulo/common/MyFunc.h>
#include <varulo/exchange/JwwGaibu.h>
#include <varulo/platform/system.h>

#include "common/MyFunc.h"
#include "platform/system.h"

namespace {

// The smallest rectangle that holds every point given.
struct TBox {
    bool empty = true;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    void Add(double x, double y) {
        if (empty || x < x1) x1 = x;
        if (empty || y < y1) y1 = y;
        if (empty || x > x2) x2 = x;
        if (empty || y > y2) y2 = y;
        empty = false;
    }
};

// An arc by points along it, close enough for a frame with a margin.
void AddArc(TBox& box, const TJwwEntArc& a) {
    double sweep = a.ea - a.sa;
    if (sweep <= 0) sweep += 360;
    constexpr int kSteps = 360;
    for (int i = 0; i <= kSteps; ++i) {
        double x = 0, y = 0;
        EllipsePtDeg(a.cx, a.cy, a.cr, a.he, a.ka, a.sa + sweep * i / kSteps, x, y);
        box.Add(x, y);
    }
}

TBox Selection(const TJGdata& d) {
    TBox box;
    for (const TJwwEntLine& l : d.Lines()) {
        box.Add(l.x1, l.y1);
        box.Add(l.x2, l.y2);
    }
    for (const TJwwEntCircle& c : d.Circles()) {
        box.Add(c.cx - c.cr, c.cy - c.cr);
        box.Add(c.cx + c.cr, c.cy + c.cr);
    }
    for (const TJwwEntArc& a : d.Arcs()) AddArc(box, a);
    for (const TJwwEntPnt& p : d.Points()) box.Add(p.px, p.py);
    return box;
}

void Fail(const char* what, const std::u16string& why) {
    std::fprintf(stderr, "%s: %s: %s\n", frame::CommandName().c_str(), what,
                 varulo::platform::Utf16ToUtf8(why).c_str());
}

}  // namespace

int main() {
    varulo::platform::FileError why;
    const std::u16string exe = varulo::platform::ExecutablePath(&why);
    if (exe.empty()) {
        Fail("cannot find its own folder", why);
        return 4;
    }
    const std::u16string exchange = exe.substr(0, exe.find_last_of(u"/\\") + 1) + u"JWC_TEMP.TXT";

    TJGdata jg;
    std::u16string failure;
    if (!jg.OpenTempFile(exchange, failure)) {
        Fail("cannot read JWC_TEMP.TXT", failure);
        return 1;
    }
    const TBox box = Selection(jg);
    if (box.empty) return 0;
    const double m = FrameMargin(box.x2 - box.x1, box.y2 - box.y1);
    const double x1 = box.x1 - m, y1 = box.y1 - m, x2 = box.x2 + m, y2 = box.y2 + m;

    jg.S_Init();
    if (jg.Zusun) jg.SendMem(u"bz");
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(jg.CurCol, 0);
    jg.S_Ltp(jg.CurLtp, 0);
    jg.S_Wid(jg.CurWid);
    // For whoever reads the file; the host skips it.
    jg.S_Comment(u" framed by frame");
    jg.S_PLineSet(x1, y1, x2, y1);
    jg.S_PLineSet(x2, y1, x2, y2);
    jg.S_PLineSet(x2, y2, x1, y2);
    jg.S_PLineSet(x1, y2, x1, y1);
    jg.S_PLine();
    if (!jg.SaveTempFile(exchange, failure)) {
        Fail("cannot write JWC_TEMP.TXT", failure);
        return 2;
    }
    return 0;
}
