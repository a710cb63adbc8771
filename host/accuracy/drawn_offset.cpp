// The command's own offset geometry, run on one record and read back.
#include "host/accuracy/drawn_offset.h"

#include <string_view>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "host/accuracy/true_offset.h"

namespace {

// The numbers of one written command; the keyword "ci" is skipped.
std::vector<double> NumbersOf(std::u16string_view line) {
    std::vector<double> v;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(u' ', start);
        if (end == std::u16string_view::npos) end = line.size();
        const std::u16string_view field = line.substr(start, end - start);
        if (!field.empty() && field != u"ci") v.push_back(StrToFloatN(field));
        start = end + 1;
    }
    return v;
}

void SetCurve(TDrawnOffset& out, const TCurve& c, int32_t samples) {
    out.curve = SampledCurve(c, samples);
    out.points.clear();
    for (const TSegment& s : out.curve.segments) out.points.push_back(s.a);
    out.points.push_back(out.curve.segments.back().b);
}

void AddLine(TDrawnOffset& out, TChainPt a, TChainPt b) {
    out.curve.segments.push_back({a, b});
    out.points.push_back(a);
    out.points.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    out.points.push_back(b);
    out.lines = true;
}

// A circle "ci x y r", an arc or ellipse "ci x y r sa ea h ka", a line
// "x1 y1 x2 y2".
void AddCommand(TDrawnOffset& out, const std::vector<double>& v, bool curve, int32_t samples) {
    if (curve && v.size() == 3) {
        SetCurve(out, TCurve{v[0], v[1], v[2], 1, 0, 0, 360}, samples);
    } else if (curve && v.size() == 7) {
        TJwwEntArc a;
        a.cx = v[0], a.cy = v[1], a.cr = v[2], a.sa = v[3], a.ea = v[4], a.he = v[5], a.ka = v[6];
        SetCurve(out, CurveOf(a), samples);
    } else if (!curve && v.size() == 4) {
        AddLine(out, {v[0], v[1]}, {v[2], v[3]});
    }
}

TDrawnOffset ReadBack(const TJGdata& jg, int32_t samples) {
    TDrawnOffset out;
    for (int i = 0; i < jg.t_MemN; ++i) {
        const std::u16string_view line = jg.t_Mem[i];
        AddCommand(out, NumbersOf(line), line.starts_with(u"ci"), samples);
    }
    return out;
}

}  // namespace

TDrawnOffset DrawnOffset(const TJwwEntCircle& c, double d, int32_t samples) {
    TJGdata jg;
    jg.S_Init();
    OffsetCircle(jg, c, d);
    return ReadBack(jg, samples);
}

TDrawnOffset DrawnOffset(const TJwwEntArc& a, double d, bool lineSegments, int32_t n,
                         int32_t samples) {
    TJGdata jg;
    jg.S_Init();
    bool abort = false;
    OffsetArc(jg, a, d, false, lineSegments, n, abort);
    return ReadBack(jg, samples);
}
