// The walk of an elliptic arc into its chain of moved chords.
//
// Everything is worked out in the ellipse's own frame (TChainFrame), where
// its points are (a cos t, b sin t). A chord's direction is taken from the
// cosines and sines of its two end parameters, never from the difference of
// its end points, and a corner from the two chords' normals, never from the
// intersection of two lines: both stay exact for chords too short, or too
// nearly in line, for their end points to tell their direction.
#include "app/offset/chain_walk.h"

#include <cmath>
#include <numbers>

#include "app/offset/chain_point.h"
#include "app/offset/chain_sink.h"
#include "common/MyFunc.h"
#include "common/detmath.h"
#include "common/tolerances.h"

using varulo::DetSinCos;
using varulo::TurnOfDeg;

namespace {

using varulo::kTolerance;

// A corner farther than this many times |d| from the point that its two
// chords share is a spike that runs away from the offset: past it an
// outward chain is bevelled instead.
constexpr double kMitreLimit = 2;
// A corner lies |d| sqrt(2 / (1 + c)) from that point, c the cosine of the
// chords' turn (the dot product of their normals): beyond the limit when c
// is below this, a turn of more than 120 degrees.
constexpr double kSharpCos = 2 / (kMitreLimit * kMitreLimit) - 1;

// How an arc is walked: `chords` chords of `delta` degrees each.
struct TWalk {
    double delta;
    int32_t chords;
    bool closed;
};

TWalk WalkOf(double s, double e, int32_t n) {
    double sweep = NormDeg(e - s);
    const bool closed = std::fabs(sweep) <= kTolerance;
    if (closed) sweep = 360;
    return {sweep / n, n, closed};
}

// The ellipse in its own frame. The chord from parameter p to q is
// 2 sin((q - p) / 2) (-a sin m, b cos m) at the middle parameter m, and
// sin p + sin q = 2 sin m cos((q - p) / 2), cos p + cos q likewise: the
// chord runs as (-(sin p + sin q), he (cos p + cos q)), times the sign of a.
struct TShape {
    double a, b, he, sign;
};

TShape ShapeOf(const TJwwEntArc& arc) {
    return {arc.cr, arc.cr * arc.he, arc.he, arc.cr < 0 ? -1.0 : 1.0};
}

// A point of the ellipse with the cosine and sine of its parameter.
struct TStation {
    double c, s;
    TChainPt p;
};

// The same bits as EllipsePtDeg gives for the ellipse centred at the origin
// with no tilt.
TStation StationAt(const TShape& e, double t) {
    const double r = t / 180 * std::numbers::pi;
    double s = 0, c = 0;
    DetSinCos(r, s, c);  // one reduction for both
    return {c, s, {e.a * c, e.b * s}};
}

// The unit normal on the right of the chord from p to q.
TChainPt RightNormal(const TShape& e, const TStation& p, const TStation& q) {
    double tx = -e.sign * (p.s + q.s), ty = e.sign * e.he * (p.c + q.c);
    double len = std::sqrt(tx * tx + ty * ty);
    // A chord of no width, at an end of the axis of an ellipse of flatness 0:
    // it runs as on any flat one, along the second axis.
    if (!(len > 0)) {
        tx = 0;
        ty = e.sign * (p.c + q.c);
        len = std::fabs(ty);
    }
    return {ty / len, -tx / len};
}

// The direction of the chord whose right normal is n.
TChainPt DirectionOf(TChainPt n) { return {-n.y, n.x}; }

TChainPt Moved(TChainPt p, TChainPt n, double d) { return {p.x + d * n.x, p.y + d * n.y}; }

// Where the chain turns at p, the point that a chord of right normal n1
// shares with the next one, of right normal n2.
struct TCorner {
    TChainPt end, start;  // p moved across the first chord, and across the second
    TChainPt x;           // where the two moved chords meet
    bool bevel = false;   // from end straight to start instead
};

TCorner CornerAt(TChainPt p, TChainPt n1, TChainPt n2, double d, bool outward) {
    TCorner k;
    k.end = Moved(p, n1, d);
    k.start = Moved(p, n2, d);
    const double c = n1.x * n2.x + n1.y * n2.y;
    // Only an outward chain turns on the outer side, where its corners run
    // out; an inward one's corner is the corner of the trimmed offset.
    k.bevel = outward && c < kSharpCos;
    if (k.bevel) return k;
    // Chords that run exactly opposite ways have moved chords that meet
    // nowhere: the end of the first stands in.
    if (!(1 + c > 0)) {
        k.x = k.end;
        return k;
    }
    const double m = d / (1 + c);
    k.x = {p.x + m * (n1.x + n2.x), p.y + m * (n1.y + n2.y)};
    return k;
}

// The line along the k-th moved chord, of right normal n, to the corner at
// its end; and the bevel there.
template <class Lines>
void TurnTo(Lines& w, const TCorner& corner, TChainPt n, int32_t k) {
    w.LineTo(corner.bevel ? corner.end : corner.x, DirectionOf(n), k);
    if (corner.bevel) w.BevelTo(corner.start, k);
}

bool Stopped(bool& abort) {
    if (EscPressed() || abort) abort = true;
    return abort;
}

// What a walk drew: its steps, whether it closed, and the degrees of the
// curve that the chords of its lines cover.
struct TWalked {
    int32_t steps;
    bool closed;
    double span;
};

// An open arc: from the start moved across the first chord, through the
// corners between chords, to the end moved across the last chord drawn. A
// step's corner is drawn at the next step, so that a walk stopped after k
// steps ends like a whole walk of k chords.
template <class Lines>
TWalked WalkOpen(Lines& w, const TShape& e, double s, const TWalk& walk, double d, bool outward,
                 bool& abort) {
    const TStation first = StationAt(e, s);
    TStation q = StationAt(e, s + walk.delta);
    TChainPt n = RightNormal(e, first, q), before{}, endNormal = n;
    TChainPt end;
    TCorner corner;
    int32_t done = 0;
    for (int32_t k = 1; k <= walk.chords && !Stopped(abort); ++k) {
        if (k == 1)
            w.Start(Moved(first.p, n, d));
        else
            TurnTo(w, corner, before, k - 1);
        end = Moved(q.p, n, d);
        endNormal = n;
        done = k;
        if (k == walk.chords) break;
        const TStation r = StationAt(e, s + (k + 1) * walk.delta);
        const TChainPt next = RightNormal(e, q, r);
        corner = CornerAt(q.p, n, next, d, outward);
        before = n;
        n = next;
        q = r;
    }
    if (done > 0) w.LineTo(end, DirectionOf(endNormal), done);
    return {done, false, done * walk.delta};
}

// A whole ellipse: from its first corner round to it again, the last
// corner sitting on the first point and the last chord being the first, so
// that the chain closes exactly. A bevelled first corner starts the chain
// at the bevel's end and closes it with the bevel.
template <class Lines>
TWalked WalkClosed(Lines& w, const TShape& e, double s, const TWalk& walk, double d,
                   bool outward, bool& abort) {
    const TStation zero = StationAt(e, s);
    TStation q = StationAt(e, s + walk.delta);
    const TChainPt firstNormal = RightNormal(e, zero, q);
    TChainPt n = firstNormal;
    TCorner first;
    int32_t done = 0;
    for (int32_t k = 1; k <= walk.chords + 1 && !Stopped(abort); ++k) {
        done = k;
        if (k > walk.chords) {
            TurnTo(w, first, firstNormal, k);
            break;
        }
        TStation r = zero;
        TChainPt next = firstNormal;
        if (k < walk.chords) {
            if (k + 1 < walk.chords) r = StationAt(e, s + (k + 1) * walk.delta);
            next = RightNormal(e, q, r);
        }
        const TCorner corner = CornerAt(q.p, n, next, d, outward);
        if (k == 1) {
            first = corner;
            w.Start(corner.bevel ? corner.start : corner.x);
        } else {
            TurnTo(w, corner, n, k);
        }
        n = next;
        q = r;
    }
    const bool closed = done == walk.chords + 1;
    return {done, closed, closed ? 360 : (done - 1) * walk.delta};
}

template <class Lines>
TWalked Walk(Lines& w, const TShape& e, double s, const TWalk& walk, double d, bool outward,
             bool& abort) {
    return walk.closed ? WalkClosed(w, e, s, walk, d, outward, abort)
                       : WalkOpen(w, e, s, walk, d, outward, abort);
}

// The chords move to their right-hand side, which is outwards where t runs
// counter-clockwise (he > 0) and d > 0, or clockwise and d < 0; an ellipse
// of flatness 0 has no inside.
bool Outward(const TJwwEntArc& a, double d) { return !(a.he > 0 ? d < 0 : a.he < 0 && d > 0); }

}  // namespace

void OffsetChain(TJGdata& JG, const TJwwEntArc& a, double s, double e, double d, int32_t n,
                 bool& abort) {
    const TWalk walk = WalkOf(s, e, n);
    const TShape shape = ShapeOf(a);
    const TChainFrame frame{a.cx, a.cy, TurnOfDeg(a.ka)};
    if (Outward(a, d)) {
        TSentLines w(JG, frame);
        Walk(w, shape, s, walk, d, true, abort);
        return;
    }
    TKeptLines w(JG, frame, walk.delta, walk.chords + 1);
    const TWalked walked = Walk(w, shape, s, walk, d, false, abort);
    w.Finish(walked.closed, walked.span);
}
