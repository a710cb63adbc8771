// Offsets of circles, arcs and ellipses, and the chain of moved chords.
#include "app/offset.h"

#include <cmath>
#include <numbers>

#include "common/MyFunc.h"
#include "common/detmath.h"

namespace {

constexpr double kTiny = 1e-10;
constexpr double kHalfPi = std::numbers::pi / 2;

struct Pt {
    double x = 0, y = 0;
};

struct Chord {
    Pt from, to;
};

// How an arc is walked: `steps` chords of `delta` degrees each. A full
// ellipse takes one step more, so that its last vertex closes on its first.
struct Walk {
    double delta;
    int32_t steps;
    bool closed;
};

Walk WalkOf(double s, double e, int32_t n) {
    double sweep = NormDeg(e - s);
    int32_t steps = n;
    const bool closed = std::fabs(sweep) <= kTiny;
    if (closed) {
        sweep = 360;
        steps = n + 1;
    }
    return {sweep / n, steps, closed};
}

// The tilt's cosine and sine are the same for every point of the arc.
Pt ArcPoint(const TJwwEntArc& a, TTurn tilt, double t) {
    Pt p;
    EllipsePtDeg(a.cx, a.cy, a.cr, a.he, tilt, t, p.x, p.y);
    return p;
}

// The chord p-q moved to its right-hand side by d; with t running
// counter-clockwise that is outwards for d > 0 and inwards for d < 0.
Chord MovedChord(Pt p, Pt q, double d) {
    const double a = VecAngle(q.x - p.x, q.y - p.y);
    const double phi = d > 0 ? a - kHalfPi : a + kHalfPi;
    const double len = std::fabs(d);
    const double ux = DetCos(phi) * len, uy = DetSin(phi) * len;
    return {{p.x + ux, p.y + uy}, {q.x + ux, q.y + uy}};
}

// The vertex where the moved chord c meets the next one; x keeps its value
// when the two are parallel. Whether it lies on the chords does not matter.
void Vertex(const Chord& c, const Chord& next, Pt& x) {
    LineMeet(c.from.x, c.from.y, c.to.x, c.to.y, next.from.x, next.from.y, next.to.x, next.to.y,
             x.x, x.y);
}

void Line(TJGdata& JG, Pt p, Pt q) { JG.S_Line(p.x, p.y, q.x, q.y); }

}  // namespace

void OffsetCircle(TJGdata& JG, const TJwwEntCircle& c, double d) {
    const double radius = c.cr + d;
    if (radius < kTiny) return;
    JG.S_Circle(c.cx, c.cy, radius);
}

void OffsetArc(TJGdata& JG, const TJwwEntArc& a, double d, bool fullCircle, bool lineSegments,
               int32_t n, bool& abort) {
    const double radius = a.cr + d;
    if (radius < kTiny) return;
    const bool circular = std::fabs(a.he - 1) < kTiny;
    if (circular && fullCircle) {
        JG.S_Circle(a.cx, a.cy, radius);
        return;
    }
    // The ratio of the two semi-axes once each has grown by d.
    const double flat = (a.cr * a.he - a.cr) / radius + 1;
    if (flat < kTiny) return;
    const double s = fullCircle ? 0.0 : a.sa;
    const double e = fullCircle ? 360.0 : a.ea;
    // An arc of a circle stays an arc: its chain would only be coarser.
    if (!lineSegments || circular) {
        JG.S_Arc(a.cx, a.cy, radius, s, e, flat, a.ka);
        return;
    }
    OffsetChain(JG, a, s, e, d, n, abort);
}

void OffsetChain(TJGdata& JG, const TJwwEntArc& a, double s, double e, double d, int32_t n,
                 bool& abort) {
    const Walk walk = WalkOf(s, e, n);
    const TTurn tilt = TurnOfDeg(a.ka);
    double t = s;
    // A step's second and third points, and its next chord, are the first
    // and second points and the chord of the step after it, at the very same
    // parameters: each is computed once and carried over, with the same bits.
    Pt p1 = ArcPoint(a, tilt, t + walk.delta);
    Chord c = MovedChord(ArcPoint(a, tilt, t), p1, d);
    Pt x, previous, lastEnd;
    int32_t done = 0;
    for (int32_t k = 1; k <= walk.steps; ++k) {
        if (EscPressed() || abort) {
            abort = true;
            break;
        }
        const Pt p2 = ArcPoint(a, tilt, t + walk.delta + walk.delta);
        const Chord next = MovedChord(p1, p2, d);
        // Parallel chords at the first step would leave no vertex of this
        // arc: the moved end of the first chord stands in.
        if (k == 1) x = c.to;
        Vertex(c, next, x);
        if (k > 1)
            Line(JG, previous, x);
        else if (!walk.closed)
            Line(JG, c.from, x);
        t = t + walk.delta;
        previous = x;
        lastEnd = c.to;
        ++done;
        p1 = p2;
        c = next;
    }
    // An open chain ends on the end point moved across the last chord.
    if (!walk.closed && done > 0) Line(JG, x, lastEnd);
}
