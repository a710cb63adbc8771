// Offsets of circles, arcs and ellipses.
#include "app/offset/offset.h"

#include <cmath>

#include "app/offset/chain_walk.h"
#include "common/tolerances.h"

namespace {

using varulo::kTolerance;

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
