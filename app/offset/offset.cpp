// Offsets of circles, arcs and ellipses, and the chain of moved chords.
#include "app/offset/offset.h"

#include <cmath>
#include <numbers>

#include "app/offset/chain_sink.h"
#include "common/MyFunc.h"
#include "common/detmath.h"
#include "common/tolerances.h"

namespace {

using varulo::kTolerance;
constexpr double kHalfPi = std::numbers::pi / 2;
// A vertex farther than this many times |d| from the point that its two
// chords share (past a turn of more than 120 degrees) is a spike that runs
// away from the offset: the chain is bevelled there instead.
constexpr double kMitreLimit = 2;

using TPt = TChainPt;

struct TChord {
    TPt from, to;
};

// How an arc is walked: `steps` chords of `delta` degrees each. A full
// ellipse takes one step more, so that its last vertex closes on its first.
struct TWalk {
    double delta;
    int32_t steps;
    bool closed;
};

TWalk WalkOf(double s, double e, int32_t n) {
    double sweep = NormDeg(e - s);
    int32_t steps = n;
    const bool closed = std::fabs(sweep) <= kTolerance;
    if (closed) {
        sweep = 360;
        steps = n + 1;
    }
    return {sweep / n, steps, closed};
}

// The tilt's cosine and sine are the same for every point of the arc.
TPt ArcPoint(const TJwwEntArc& a, TTurn tilt, double t) {
    TPt p;
    EllipsePtDeg(a.cx, a.cy, a.cr, a.he, tilt, t, p.x, p.y);
    return p;
}

// The chord p-q moved to its right-hand side by d; with t running
// counter-clockwise that is outwards for d > 0 and inwards for d < 0.
TChord MovedChord(TPt p, TPt q, double d) {
    const double a = VecAngle(q.x - p.x, q.y - p.y);
    const double phi = d > 0 ? a - kHalfPi : a + kHalfPi;
    const double len = std::fabs(d);
    const double ux = DetCos(phi) * len, uy = DetSin(phi) * len;
    return {{p.x + ux, p.y + uy}, {q.x + ux, q.y + uy}};
}

// The vertex where the moved chord c meets the next one; x keeps its value,
// and the result is false, when the two are parallel. Whether it lies on
// the chords does not matter.
bool Vertex(const TChord& c, const TChord& next, TPt& x) {
    return LineMeet(c.from.x, c.from.y, c.to.x, c.to.y, next.from.x, next.from.y, next.to.x,
                    next.to.y, x.x, x.y);
}

// Only on the outer side of a turn, where the chords turn away from the
// side they were moved to, does the vertex run out, to |d| / cos(turn / 2)
// from p1; on the inner side it is the corner of the trimmed offset.
bool Spike(const TChord& c, const TChord& next, TPt p1, TPt x, double d) {
    const double dx = x.x - p1.x, dy = x.y - p1.y, limit = kMitreLimit * d;
    if (!(dx * dx + dy * dy > limit * limit)) return false;
    const double turn = (c.to.x - c.from.x) * (next.to.y - next.from.y) -
                        (c.to.y - c.from.y) * (next.to.x - next.from.x);
    return d > 0 ? turn > 0 : turn < 0;
}

// An outward chain turns away from its moved chords at every vertex; an
// inward one may fold and is kept for the loop cut. With t running
// counter-clockwise (he > 0) outwards is d > 0.
bool MayFold(const TJwwEntArc& a, double d) { return !(a.he > 0 ? d > 0 : a.he < 0 && d < 0); }

// The k-th vertex: X, or the bevel from the end of chord c to the start of
// the next chord.
template <class Lines>
void VertexTo(Lines& w, TPt x, bool bevel, const TChord& c, const TChord& next, int32_t k) {
    w.LineTo(bevel ? c.to : x, c.from, c.to, k);
    if (bevel) w.BevelTo(next.from, k);
}

// What the k-th step adds. An open chain starts at the moved start of its
// first chord; a closed one at its first vertex, whose line from the last
// vertex is the chain's last.
template <class Lines>
void AddStep(Lines& w, const TWalk& walk, int32_t k, TPt x, bool bevel, const TChord& c,
             const TChord& next) {
    if (k == 1 && walk.closed) {
        w.Start(bevel ? next.from : x);
        return;
    }
    if (k == 1) w.Start(c.from);
    VertexTo(w, x, bevel, c, next, k);
}

// Walks the arc a from parameter s in the steps of walk, sending its lines
// to w; the number of steps taken (fewer when Escape stopped it).
template <class Lines>
int32_t WalkChain(Lines& w, const TJwwEntArc& a, double s, const TWalk& walk, double d,
                  bool& abort) {
    const TTurn tilt = TurnOfDeg(a.ka);
    double t = s;
    // A step's second and third points, and its next chord, are the first
    // and second points and the chord of the step after it, at the very same
    // parameters: each is computed once and carried over, with the same bits.
    TPt p1 = ArcPoint(a, tilt, t + walk.delta);
    TChord c = MovedChord(ArcPoint(a, tilt, t), p1, d);
    TPt x, lastEnd;
    int32_t done = 0;
    bool bevel = false, firstBevel = false;
    for (int32_t k = 1; k <= walk.steps; ++k) {
        if (EscPressed() || abort) {
            abort = true;
            break;
        }
        const TPt p2 = ArcPoint(a, tilt, t + walk.delta + walk.delta);
        const TChord next = MovedChord(p1, p2, d);
        // Parallel chords at the first step would leave no vertex of this
        // arc: the moved end of the first chord stands in.
        if (k == 1) x = c.to;
        const bool met = Vertex(c, next, x);
        // A closed chain's last vertex is its first one again, bevelled alike
        // so that the chain closes.
        bevel = walk.closed && k == walk.steps ? firstBevel : met && Spike(c, next, p1, x, d);
        if (k == 1) firstBevel = bevel;
        // The last vertex of an open arc lies on the chord beyond the arc: a
        // bevel there would run out to that chord and back, so the chain
        // ends at the bevel's start, the end of its last moved chord.
        if (bevel && !walk.closed && k == walk.steps) {
            x = c.to;
            bevel = false;
        }
        AddStep(w, walk, k, x, bevel, c, next);
        t = t + walk.delta;
        lastEnd = c.to;
        ++done;
        p1 = p2;
        c = next;
    }
    // An open chain ends on the end point moved across its last chord.
    if (!walk.closed && done > 0) w.EndAt(lastEnd, done);
    return done;
}

// The chain of lines that approximates the offset of the elliptic arc a
// from parameter s to e (degrees): n + 1 lines for an open arc, a closed
// polygon of n lines when e - s is a multiple of 360, and one more line for
// each bevel, less the lines of the loops cut out.
void OffsetChain(TJGdata& JG, const TJwwEntArc& a, double s, double e, double d, int32_t n,
                 bool& abort) {
    const TWalk walk = WalkOf(s, e, n);
    if (!MayFold(a, d)) {
        TSentLines w(JG);
        WalkChain(w, a, s, walk, d, abort);
        return;
    }
    TKeptLines w(JG, walk.delta, walk.steps);
    const int32_t done = WalkChain(w, a, s, walk, d, abort);
    w.Finish(walk.closed && done == walk.steps);
}

}  // namespace

namespace {

// The ratio of the two semi-axes once each has grown by d.
double OffsetFlatness(double cr, double he, double radius) { return (cr * he - cr) / radius + 1; }

}  // namespace

bool CountsAsCircular(const TJwwEntArc& a) { return std::fabs(a.he - 1) < kTolerance; }

bool OffsetVanishes(double cr, double he, double d) {
    const double radius = cr + d;
    return radius < kTolerance || OffsetFlatness(cr, he, radius) < kTolerance;
}

void OffsetCircle(TJGdata& JG, const TJwwEntCircle& c, double d) {
    const double radius = c.cr + d;
    if (radius < kTolerance) return;
    JG.S_Circle(c.cx, c.cy, radius);
}

void OffsetArc(TJGdata& JG, const TJwwEntArc& a, double d, bool fullCircle, bool lineSegments,
               int32_t n, bool& abort) {
    const double radius = a.cr + d;
    if (radius < kTolerance) return;
    const bool circular = CountsAsCircular(a);
    if (circular && fullCircle) {
        JG.S_Circle(a.cx, a.cy, radius);
        return;
    }
    const double flat = OffsetFlatness(a.cr, a.he, radius);
    if (flat < kTolerance) return;
    const double s = fullCircle ? 0.0 : a.sa;
    const double e = fullCircle ? 360.0 : a.ea;
    // An arc of a circle stays an arc: its chain would only be coarser.
    if (!lineSegments || circular) {
        JG.S_Arc(a.cx, a.cy, radius, s, e, flat, a.ka);
        return;
    }
    OffsetChain(JG, a, s, e, d, n, abort);
}
