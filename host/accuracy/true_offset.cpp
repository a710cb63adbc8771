// The exact offset of a record's curve, sampled, with its folds trimmed.
#include "host/accuracy/true_offset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "common/detmath.h"

namespace {

double Rad(double deg) { return deg / 180 * std::numbers::pi; }

// The tangent (per radian of t) at parameter t, in the drawing's axes.
TChainPt Tangent(const TCurve& c, double t) {
    const TTurn tilt = TurnOfDeg(c.ka);
    const double dx = -c.cr * DetSin(Rad(t)), dy = c.cr * c.he * DetCos(Rad(t));
    return {tilt.cos * dx - tilt.sin * dy, tilt.sin * dx + tilt.cos * dy};
}

double RadiusOfCurvature(const TCurve& c, double t) {
    const TChainPt v = Tangent(c, t);
    const double speed = std::hypot(v.x, v.y), area = std::fabs(c.cr * c.cr * c.he);
    return area > 0 ? speed * speed * speed / area : 0;
}

// The offset lies on the concave side when it turns the other way from
// the curve: left of a counter-clockwise curve, right of a clockwise one.
bool Inward(const TCurve& c, double d) { return c.he > 0 ? d < 0 : d > 0; }

double ParameterAt(const TCurve& c, int32_t i, int32_t samples) {
    return c.sa + c.span * i / samples;
}

TSampled Sampled(const std::vector<TChainPt>& pts, const TCurve& c, int32_t samples) {
    TSampled s;
    s.first = c.sa;
    s.last = c.sa + c.span;
    for (int32_t i = 0; i < samples; ++i)
        s.segments.push_back(
            {pts[i], pts[i + 1], ParameterAt(c, i, samples), ParameterAt(c, i + 1, samples)});
    return s;
}

bool Folds(const TCurve& c, double d, int32_t samples) {
    if (!Inward(c, d)) return false;
    double smallest = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i <= samples; ++i)
        smallest = std::min(smallest, RadiusOfCurvature(c, ParameterAt(c, i, samples)));
    return std::fabs(d) > smallest;
}

// The loops cut out; each kept segment keeps the parameters of its sample
// step, which the refinement along the exact curve starts from.
void Trim(TTrueOffset& o, const TCurve& c) {
    TChain chain;
    chain.closed = c.span == 360;
    for (const TSegment& s : o.curve.segments) {
        if (chain.pts.empty()) chain.pts.push_back(s.a);
        chain.pts.push_back(s.b);
        chain.at.push_back((s.from + s.to) / 2 - c.sa);
    }
    std::vector<TSegment> kept;
    o.points.clear();
    for (const TChainLine& l : CutLoops(chain)) {
        const TSegment& s = o.curve.segments[l.line];
        kept.push_back({l.from, l.to, s.from, s.to});
        if (o.points.empty()) o.points.push_back(l.from);
        o.points.push_back(l.to);
    }
    o.curve.segments = std::move(kept);
}

}  // namespace

TCurve CurveOf(const TJwwEntCircle& c) { return {c.cx, c.cy, c.cr, 1, 0, 0, 360}; }

TCurve CurveOf(const TJwwEntArc& a) {
    const double span = NormDeg(a.ea - a.sa);
    return {a.cx, a.cy, a.cr, a.he, a.ka, a.sa, span == 0 ? 360 : span};
}

bool HasOffset(const TCurve& c, double d) { return !OffsetVanishes(c.cr, c.he, d); }

TChainPt CurvePoint(const TCurve& c, double t) {
    TChainPt p;
    EllipsePtDeg(c.cx, c.cy, c.cr, c.he, c.ka, t, p.x, p.y);
    return p;
}

TChainPt OffsetPoint(const TCurve& c, double d, double t) {
    const TChainPt p = CurvePoint(c, t), v = Tangent(c, t);
    const double speed = std::hypot(v.x, v.y);
    if (!(speed > 0)) return p;
    return {p.x + d * v.y / speed, p.y - d * v.x / speed};
}

TSampled SampledCurve(const TCurve& c, int32_t samples) {
    std::vector<TChainPt> pts;
    for (int32_t i = 0; i <= samples; ++i) pts.push_back(CurvePoint(c, ParameterAt(c, i, samples)));
    TSampled s = Sampled(pts, c, samples);
    s.exact = [c](double t) { return CurvePoint(c, t); };
    return s;
}

TTrueOffset TrueOffset(const TCurve& c, double d, int32_t samples) {
    TTrueOffset o;
    for (int32_t i = 0; i <= samples; ++i)
        o.points.push_back(OffsetPoint(c, d, ParameterAt(c, i, samples)));
    o.curve = Sampled(o.points, c, samples);
    o.curve.exact = [c, d](double t) { return OffsetPoint(c, d, t); };
    o.folds = Folds(c, d, samples);
    if (o.folds) Trim(o, c);
    return o;
}
