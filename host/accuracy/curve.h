// A record's curve, a circle, arc or ellipse, and its exact offset
// E(t) + d N(t), N the unit normal on the right of the direction of growing
// t (outwards when the flatness is positive). Every point is relative to the
// curve's centre, where the digits are: a drawing 100 km from the origin is
// measured as well as one at it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/offset/chain_point.h"
#include "exchange/JwwGaibu.h"

// Centre, first semi-axis, flatness, tilt (degrees) and the parameter range
// from `sa` over `span` degrees (360 for a whole curve); the tilt's cosine
// and sine, the same for every point.
struct TCurve {
    TChainPt centre;
    double cr = 0, he = 1, ka = 0, sa = 0, span = 360;
    double tiltCos = 1, tiltSin = 0;
};

TCurve CurveOf(const TJwwEntCircle& c);
TCurve CurveOf(const TJwwEntArc& a);

// Whether the command draws an offset of the curve at d at all: both of
// its semi-axes, each d longer, stay above zero.
bool HasOffset(const TCurve& c, double d);

// The point of parameter t (degrees), relative to the centre, and of its
// offset by d.
TChainPt CurvePoint(const TCurve& c, double t);
TChainPt OffsetPoint(const TCurve& c, double d, double t);

// Whether the offset at d lies on the concave side and |d| exceeds the
// smallest radius of curvature along the arc: there it folds over itself.
bool Folds(const TCurve& c, double d);

// Where to sample the curve or its offset, in increasing order over its
// range: `steps` equal steps of t, equal steps of the normal's direction
// (which crowd round the ends of a flat ellipse's major axis, where the
// offset turns within a tiny step of t), and the ends of both axes, where
// the offset lies farthest out or in.
std::vector<double> SampleParameters(const TCurve& c, int32_t steps);
