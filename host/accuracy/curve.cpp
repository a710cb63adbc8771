// A record's curve and its exact offset, relative to its centre.
#include "host/accuracy/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "common/detmath.h"

using varulo::DetAtan2;
using varulo::DetCos;
using varulo::DetSin;
using varulo::TTurn;
using varulo::TurnOfDeg;

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kQuarter = 90;
constexpr double kTurn = 360;
// Steps of the normal's direction to a whole turn.
constexpr int32_t kTurnSteps = 4096;

struct TSinCos {
    double sin, cos;
};

// A quarter turn more: (sin, cos) of t + 90 is (cos t, -sin t).
constexpr int kQuarters = 4;
constexpr double kSinFromSin[kQuarters] = {1, 0, -1, 0}, kSinFromCos[kQuarters] = {0, 1, 0, -1};

// sin and cos of t degrees, reduced to within 45 degrees in degrees, where
// the reduction is exact: near the end of a flat ellipse's axis the small
// difference from 180 is what turns the normal, and it keeps its digits.
TSinCos SinCosDeg(double t) {
    const double r = std::fmod(t, kTurn);
    const double q = std::nearbyint(r / kQuarter);
    const double x = (r - kQuarter * q) * kDegree;
    const double s = DetSin(x), c = DetCos(x);
    const int k = (static_cast<int>(q) % kQuarters + kQuarters) % kQuarters;
    const int j = (k + 1) % kQuarters;  // cos t = sin(t + 90)
    return {kSinFromSin[k] * s + kSinFromCos[k] * c, kSinFromSin[j] * s + kSinFromCos[j] * c};
}

TChainPt Tilted(const TCurve& c, double x, double y) {
    return {c.tiltCos * x - c.tiltSin * y, c.tiltSin * x + c.tiltCos * y};
}

TChainPt PointAt(const TCurve& c, TSinCos a) {
    return Tilted(c, c.cr * a.cos, c.cr * c.he * a.sin);
}

// The tangent per radian of t.
TChainPt TangentAt(const TCurve& c, TSinCos a) {
    return Tilted(c, -c.cr * a.sin, c.cr * c.he * a.cos);
}

double Length(TChainPt v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double RadiusOfCurvature(const TCurve& c, double t) {
    const double speed = Length(TangentAt(c, SinCosDeg(t))), area = std::fabs(c.cr * c.cr * c.he);
    return area > 0 ? speed * speed * speed / area : 0;
}

// The offset lies on the concave side when it turns the other way from
// the curve: left of a counter-clockwise curve, right of a clockwise one.
bool Inward(const TCurve& c, double d) { return c.he > 0 ? d < 0 : d > 0; }

double AtanDeg(double y, double x) { return DetAtan2(y, x) / kDegree; }

// The angle a moved by whole turns to within half a turn of `near`; a tiny
// angle near 0 keeps its digits.
double Near(double a, double near) { return a + kTurn * std::nearbyint((near - a) / kTurn); }

// The direction of the normal at t in the curve's own axes, counted on
// from t: tan(normal) = tan(t) / |flatness|, in the same quadrant.
double NormalAngle(double t, double flat) {
    const TSinCos a = SinCosDeg(t);
    return Near(AtanDeg(a.sin, flat * a.cos), t);
}

double ParameterOfNormal(double normal, double flat) {
    const TSinCos a = SinCosDeg(normal);
    return Near(AtanDeg(flat * a.sin, a.cos), normal);
}

// The ends of the axes within [first, last]: every multiple of 90 degrees.
std::vector<double> AxisEnds(double first, double last) {
    std::vector<double> t;
    for (double m = std::ceil(first / kQuarter); m * kQuarter <= last; ++m)
        t.push_back(m * kQuarter);
    return t;
}

}  // namespace

TCurve CurveOf(const TJwwEntCircle& c) { return {{c.cx, c.cy}, c.cr, 1, 0, 0, kTurn}; }

// The round ends of a flat ellipse's offset lie within about |flatness|
// radians of 0 and 180 degrees, where a parameter in degrees has its
// digits to 3e-14: a flatter curve (a flatness of 0 makes it a segment,
// whose offset still rounds its ends) is measured as this flat. The two
// curves lie less than cr * 1e-12 apart, far below what is shown.
constexpr double kFlattest = 1e-12;

TCurve CurveOf(const TJwwEntArc& a) {
    const double span = NormDeg(a.ea - a.sa);
    const TTurn tilt = TurnOfDeg(a.ka);
    const double he = std::fabs(a.he) < kFlattest ? std::copysign(kFlattest, a.he) : a.he;
    return {{a.cx, a.cy}, a.cr, he, a.ka, a.sa, span == 0 ? kTurn : span, tilt.cos, tilt.sin};
}

bool HasOffset(const TCurve& c, double d) { return !OffsetVanishes(c.cr, c.he, d); }

TChainPt CurvePoint(const TCurve& c, double t) { return PointAt(c, SinCosDeg(t)); }

TChainPt OffsetPoint(const TCurve& c, double d, double t) {
    const TSinCos a = SinCosDeg(t);
    const TChainPt p = PointAt(c, a), v = TangentAt(c, a);
    const double speed = Length(v);
    if (!(speed > 0)) return p;
    return {p.x + d * v.y / speed, p.y - d * v.x / speed};
}

// The radius of curvature changes monotonically between the ends of the
// axes: its least value over the arc is at one of those or at an end.
bool Folds(const TCurve& c, double d) {
    if (!Inward(c, d)) return false;
    const double first = c.sa, last = c.sa + c.span;
    double smallest = std::min(RadiusOfCurvature(c, first), RadiusOfCurvature(c, last));
    for (double t : AxisEnds(first, last)) smallest = std::min(smallest, RadiusOfCurvature(c, t));
    return std::fabs(d) > smallest;
}

std::vector<double> SampleParameters(const TCurve& c, int32_t steps) {
    const double first = c.sa, last = c.sa + c.span;
    std::vector<double> t;
    for (int32_t i = 0; i <= steps; ++i) t.push_back(first + c.span * i / steps);
    const double flat = std::fabs(c.he);
    const double from = NormalAngle(first, flat), to = NormalAngle(last, flat);
    const double step = kTurn / kTurnSteps;
    for (double k = std::ceil(from / step); k * step < to; ++k)
        t.push_back(std::clamp(ParameterOfNormal(k * step, flat), first, last));
    for (double axis : AxisEnds(first, last)) t.push_back(axis);
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    return t;
}
