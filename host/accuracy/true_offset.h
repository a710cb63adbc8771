// The exact offset of a circle, arc or ellipse record at a signed distance
// d: the points E(t) + d N(t) of its curve, N the unit normal on the right
// of the direction of growing t (outwards when the flatness is positive),
// sampled in equal parameter steps. Where an inward offset folds, its loops
// are cut out by the rule of the command's chains of lines, so that what
// remains is the trimmed curve that the chain follows.
#pragma once

#include <cstdint>
#include <vector>

#include "app/offset/chain_loops.h"
#include "exchange/JwwGaibu.h"
#include "host/accuracy/curve_distance.h"

// A record's curve: centre, first semi-axis, flatness, tilt (degrees) and
// the parameter range from `sa` over `span` degrees.
struct TCurve {
    double cx = 0, cy = 0, cr = 0, he = 1, ka = 0, sa = 0, span = 360;
};

TCurve CurveOf(const TJwwEntCircle& c);
TCurve CurveOf(const TJwwEntArc& a);

// Whether the command draws an offset of the curve at d at all: both of
// its semi-axes, each d longer, stay above zero.
bool HasOffset(const TCurve& c, double d);

// The point of parameter t (degrees) of the curve, and of its offset by d.
TChainPt CurvePoint(const TCurve& c, double t);
TChainPt OffsetPoint(const TCurve& c, double d, double t);

// A curve in `samples` steps, with its exact points.
TSampled SampledCurve(const TCurve& c, int32_t samples);

struct TTrueOffset {
    TSampled curve;
    std::vector<TChainPt> points;  // the samples, the trimmed ones only
    // Whether the offset lies on the concave side and |d| exceeds the
    // smallest radius of curvature along the arc: there it folds.
    bool folds = false;
};

TTrueOffset TrueOffset(const TCurve& c, double d, int32_t samples);
