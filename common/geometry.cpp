// Plane geometry: x to the right, y up, angles counter-clockwise. Every
// formula is evaluated as written (no fused multiply-add), and the sines,
// cosines and angles are our own, so that results agree bit for bit on
// every build.
#include "common/MyFunc.h"

#include <cmath>
#include <numbers>

#include "common/detmath.h"
#include "common/tolerances.h"

using varulo::LineMeet;

namespace {

using varulo::DetAtan2;
using varulo::DetSinCos;
using varulo::kNullVector;
using varulo::kTolerance;
using varulo::TTurn;
using varulo::TurnOf;
using varulo::TurnOfDeg;
// Slightly less than 2*pi; the stored angles of existing drawings depend on it.
constexpr double kTurn = 6.28318530717958;
// Beyond this the subtraction loop of NormDeg would run too long; fmod gives
// the exact remainder, which is what the loop computes below 2^53.
constexpr double kLoopLimit = 1e6;

}  // namespace

namespace {

double Rad(double deg) { return deg / 180 * std::numbers::pi; }

double RotXBy(double x, double y, double cx, double cy, TTurn a) {
    return cx + a.cos * (x - cx) - a.sin * (y - cy);
}

double RotYBy(double x, double y, double cx, double cy, TTurn a) {
    return cy + a.sin * (x - cx) + a.cos * (y - cy);
}

}  // namespace

// ---- what the project adds: a rotation computed once, the meeting of lines ----

namespace varulo {

TTurn TurnOf(double a) {
    TTurn t;
    DetSinCos(a, t.sin, t.cos);
    return t;
}

TTurn TurnOfDeg(double a) { return TurnOf(Rad(a)); }

void EllipsePt(double cx, double cy, double r, double flat, TTurn tilt, double t, double& x,
               double& y) {
    double st = 0, ct = 0;
    DetSinCos(t, st, ct);
    const double ex = r * ct, ey = r * flat * st;
    x = cx + RotXBy(ex, ey, 0, 0, tilt);
    y = cy + RotYBy(ex, ey, 0, 0, tilt);
}

void EllipsePtDeg(double cx, double cy, double r, double flat, TTurn tilt, double t, double& x,
                  double& y) {
    EllipsePt(cx, cy, r, flat, tilt, Rad(t), x, y);
}

bool LineMeet(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& x, double& y) {
    bool vertical1 = std::fabs(x1 - x2) <= kTolerance;
    bool vertical2 = std::fabs(x3 - x4) <= kTolerance;
    if (vertical1 && vertical2) return false;
    double cx = 0, cy = 0;
    if (vertical1) {
        cx = x1;
        cy = (x1 - x3) * ((y4 - y3) / (x4 - x3)) + y3;
    } else if (vertical2) {
        cx = x3;
        cy = (x3 - x1) * ((y2 - y1) / (x2 - x1)) + y1;
    } else {
        double m1 = (y2 - y1) / (x2 - x1);
        double b1 = y1 - m1 * x1;
        double m2 = (y4 - y3) / (x4 - x3);
        double b2 = y3 - m2 * x3;
        if (std::fabs(m1 - m2) <= kTolerance) return false;
        cx = (b2 - b1) / (m1 - m2);
        cy = m1 * cx + b1;
    }
    x = cx;
    y = cy;
    return true;
}

}  // namespace varulo

// ---- the helpers of MyFunc ------------------------------------------------------


double RotX(double x, double y, double cx, double cy, double a) {
    return RotXBy(x, y, cx, cy, TurnOf(a));
}

double RotY(double x, double y, double cx, double cy, double a) {
    return RotYBy(x, y, cx, cy, TurnOf(a));
}

void RotXY(double x, double y, double cx, double cy, double a, double& rx, double& ry) {
    rx = RotX(x, y, cx, cy, a);
    ry = RotY(x, y, cx, cy, a);
}

bool SameVal(double a, double b) { return std::fabs(a - b) <= kTolerance; }

double VecAngle(double dx, double dy) {
    if (std::fabs(dx) < kNullVector && std::fabs(dy) < kNullVector) return 0;
    double a = DetAtan2(dy, dx);
    if (SameVal(a, 0)) return 0;
    if (a < 0) a += kTurn;
    return a;
}

// A NaN stays NaN, and so does an infinity (fmod of it is NaN): both end.
double NormDeg(double a) {
    if (std::fabs(a) > kLoopLimit) a = std::fmod(a, 360.0);
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    if (std::fabs(a) <= kTolerance || std::fabs(std::fabs(a) - 360) <= kTolerance) return 0;
    return a;
}

double PtDist(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

void EllipsePt(double cx, double cy, double r, double flat, double tilt, double t, double& x,
               double& y) {
    EllipsePt(cx, cy, r, flat, TurnOf(tilt), t, x, y);
}

void EllipsePtDeg(double cx, double cy, double r, double flat, double tilt, double t, double& x,
                  double& y) {
    EllipsePtDeg(cx, cy, r, flat, TurnOfDeg(tilt), t, x, y);
}

bool OnSegment(double x1, double y1, double x2, double y2, double px, double py, double& d) {
    double a = -VecAngle(x2 - x1, y2 - y1);
    double u = RotX(px, py, x1, y1, a);
    double u2 = RotX(x2, y2, x1, y1, a);
    d = RotY(px, py, x1, y1, a) - y1;
    return x1 - kTolerance <= u && u <= u2 + kTolerance;
}

int LineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& x, double& y) {
    if (!varulo::LineMeet(x1, y1, x2, y2, x3, y3, x4, y4, x, y)) return 0;
    double d = 0;
    bool onBoth = OnSegment(x1, y1, x2, y2, x, y, d) && OnSegment(x3, y3, x4, y4, x, y, d);
    return onBoth ? 1 : 2;
}
