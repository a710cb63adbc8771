// The command's own offset geometry, run on one record and read back.
#include "host/accuracy/drawn_offset.h"

#include "app/offset/offset.h"
#include "platform/system.h"

namespace {

bool NeverHeld() { return false; }

TChainPt From(TChainPt p, TChainPt centre) { return {p.x - centre.x, p.y - centre.y}; }

void SetCurve(TDrawnOffset& out, const TCurve& drawn, TChainPt centre) {
    out.curve = drawn;
    const TChainPt shift = From(drawn.centre, centre);
    out.track.exact = [drawn, shift](double t) {
        const TChainPt p = CurvePoint(drawn, t);
        return TChainPt{p.x + shift.x, p.y + shift.y};
    };
    out.track.pieces = {Stretch(drawn.sa, drawn.sa + drawn.span)};
}

void SetLines(TDrawnOffset& out, const TJGdata& read, TChainPt centre) {
    out.lines = true;
    for (int32_t i = 0; i < read.EntLineN; ++i) {
        const TJwwEntLine& l = read.EntLine[static_cast<size_t>(i)];
        out.track.pieces.push_back(
            Straight(From({l.x1, l.y1}, centre), From({l.x2, l.y2}, centre)));
    }
}

// The offset of one record is one circle, one arc or ellipse, or lines.
TDrawnOffset ReadBack(const TJGdata& written, TChainPt centre) {
    TJGdata read;
    for (int32_t i = 0; i < written.t_MemN; ++i) read.ReadTempLine(written.t_Mem[i]);
    TDrawnOffset out;
    if (read.EntCircN > 0)
        SetCurve(out, CurveOf(read.EntCirc[0]), centre);
    else if (read.EntArcN > 0)
        SetCurve(out, CurveOf(read.EntArc[0]), centre);
    else
        SetLines(out, read, centre);
    return out;
}

}  // namespace

std::vector<TSample> TDrawnOffset::Samples(int32_t steps, int32_t perLine) const {
    return SamplesOf(track, lines ? std::vector<double>{} : SampleParameters(curve, steps),
                     perLine);
}

TDrawnOffset DrawnOffset(const TJwwEntCircle& c, double d) {
    TJGdata jg;
    jg.S_Init();
    OffsetCircle(jg, c, d);
    return ReadBack(jg, {c.cx, c.cy});
}

TDrawnOffset DrawnOffset(const TJwwEntArc& a, double d, bool lineSegments, int32_t n) {
    // What is measured is the whole chain: Escape held elsewhere on the
    // desktop (which every program under Wine shares) must not stop it.
    varulo::platform::SetEscapeKeyState(NeverHeld);
    TJGdata jg;
    jg.S_Init();
    bool abort = false;
    OffsetArc(jg, a, d, false, lineSegments, n, abort);
    return ReadBack(jg, {a.cx, a.cy});
}
