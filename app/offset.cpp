// Offsets of circles, arcs and ellipses, and the chain of moved chords.
#include "app/offset.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "app/chain_loops.h"
#include "common/MyFunc.h"
#include "common/detmath.h"

namespace {

constexpr double kTiny = 1e-10;
constexpr double kHalfPi = std::numbers::pi / 2;
// A vertex farther than this many times |d| from the point that its two
// chords share (past a turn of more than 120 degrees) is a spike that runs
// away from the offset: the chain is bevelled there instead.
constexpr double kMitreLimit = 2;

using Pt = TChainPt;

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

// The vertex where the moved chord c meets the next one; x keeps its value,
// and the result is false, when the two are parallel. Whether it lies on
// the chords does not matter.
bool Vertex(const Chord& c, const Chord& next, Pt& x) {
    return LineMeet(c.from.x, c.from.y, c.to.x, c.to.y, next.from.x, next.from.y, next.to.x,
                    next.to.y, x.x, x.y);
}

// Only on the outer side of a turn, where the chords turn away from the
// side they were moved to, does the vertex run out, to |d| / cos(turn / 2)
// from p1; on the inner side it is the corner of the trimmed offset.
bool Spike(const Chord& c, const Chord& next, Pt p1, Pt x, double d) {
    const double turn = (c.to.x - c.from.x) * (next.to.y - next.from.y) -
                        (c.to.y - c.from.y) * (next.to.x - next.from.x);
    const bool outer = d > 0 ? turn > 0 : turn < 0;
    const double dx = x.x - p1.x, dy = x.y - p1.y, limit = kMitreLimit * d;
    return outer && dx * dx + dy * dy > limit * limit;
}

// The chain as it is walked, before it is sent: its loops can only be cut
// once the lines after them are known. Each line notes the parameter of its
// chord for the loop search, and whether it runs backwards along that
// chord: without such a line the chain turns one way only, cannot close a
// loop within half a turn, and the search is skipped.
struct Walked {
    TChain chain;
    double delta;
    bool folds = false;
};

Walked WalkedFor(const Walk& walk) {
    Walked w{{}, walk.delta};
    w.chain.pts.reserve(static_cast<size_t>(walk.steps) + 3);
    w.chain.at.reserve(static_cast<size_t>(walk.steps) + 2);
    return w;
}

// The next line, to p, along the moved chord c, the k-th of the walk.
void LineTo(Walked& w, Pt p, const Chord& c, int32_t k) {
    const Pt q = w.chain.pts.back();
    const double along = (p.x - q.x) * (c.to.x - c.from.x) + (p.y - q.y) * (c.to.y - c.from.y);
    if (along < 0) w.folds = true;
    w.chain.pts.push_back(p);
    w.chain.at.push_back((k - 0.5) * w.delta);
}

// The k-th vertex: X, or the bevel from the end of chord c to the start of
// the next chord.
void VertexTo(Walked& w, Pt x, bool bevel, const Chord& c, const Chord& next, int32_t k) {
    LineTo(w, bevel ? c.to : x, c, k);
    if (!bevel) return;
    w.chain.pts.push_back(next.from);
    w.chain.at.push_back(k * w.delta);
}

// What the k-th step adds. An open chain starts at the moved start of its
// first chord; a closed one at its first vertex, whose line from the last
// vertex is the chain's last.
void AddStep(Walked& w, const Walk& walk, int32_t k, Pt x, bool bevel, const Chord& c,
             const Chord& next) {
    if (k == 1 && walk.closed) {
        w.chain.pts.push_back(bevel ? next.from : x);
        return;
    }
    if (k == 1) w.chain.pts.push_back(c.from);
    VertexTo(w, x, bevel, c, next, k);
}

// An open chain ends on the end point moved across its last chord; a bevel
// there would run on to the chord beyond the arc and back, so the chain
// ends at the bevel's start instead. The closing line runs back along the
// last chord (outwards), within the line before it: it cannot fold.
void Close(Walked& w, Pt end, bool bevel, int32_t k) {
    if (bevel) {
        w.chain.pts.pop_back();
        w.chain.at.pop_back();
        return;
    }
    w.chain.pts.push_back(end);
    w.chain.at.push_back((k - 0.5) * w.delta);
}

void Line(TJGdata& JG, Pt p, Pt q) { JG.S_Line(p.x, p.y, q.x, q.y); }

void Send(TJGdata& JG, const Walked& w) {
    const std::vector<Pt>& pts = w.chain.pts;
    if (!w.folds) {
        for (size_t k = 0; k + 1 < pts.size(); ++k) Line(JG, pts[k], pts[k + 1]);
        return;
    }
    for (const TChainLine& l : CutLoops(w.chain)) Line(JG, l.from, l.to);
}

// The chain of lines that approximates the offset of the elliptic arc a
// from parameter s to e (degrees): n + 1 lines for an open arc, a closed
// polygon of n lines when e - s is a multiple of 360, and one more line for
// each bevel, less the lines of the loops cut out.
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
    Walked w = WalkedFor(walk);
    Pt x, lastEnd;
    int32_t done = 0;
    bool bevel = false, firstBevel = false;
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
        const bool met = Vertex(c, next, x);
        // A closed chain's last vertex is its first one again, bevelled alike
        // so that the chain closes.
        bevel = walk.closed && k == walk.steps ? firstBevel : met && Spike(c, next, p1, x, d);
        if (k == 1) firstBevel = bevel;
        AddStep(w, walk, k, x, bevel, c, next);
        t = t + walk.delta;
        lastEnd = c.to;
        ++done;
        p1 = p2;
        c = next;
    }
    if (!walk.closed && done > 0) Close(w, lastEnd, bevel, done);
    w.chain.closed = walk.closed && done == walk.steps;
    Send(JG, w);
}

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
