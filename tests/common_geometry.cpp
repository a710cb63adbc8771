// Plane geometry helpers: the documented cases, and the properties that the
// offset generation relies on.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

#include "common/MyFunc.h"

namespace {

// Checks the plane geometry helpers in three ways: tables of inputs with their results, random
// samples held to a property, and bit-by-bit comparison with a second route to the same value.
// EXPECT_EQ stands where one exact double is required, EXPECT_NEAR where rounding may show. The
// generators have fixed seeds, so a failing sample comes back on the next run of the same build.
constexpr double kPi = std::numbers::pi;

// Comparing bits tells -0.0 from 0.0, which == does not.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

struct AngleCase {
    double dx, dy, angle;
};

// A negative atan2 angle has 6.28318530717958 added, a 2*pi cut slightly short. So {0, -1} goes
// from -pi/2 to 4.7123889803846835, and {-1, -0.0} ends a hair below pi. Vectors as small as 1e-15
// count as null and give 0 instead of their direction.
TEST(VecAngle, Table) {
    const AngleCase cases[] = {
        {0, 0, 0},
        {1e-15, 1e-15, 0},
        {-1e-15, 1e-15, 0},
        {1e-14, 0, 0},               // not a null vector: atan2 gives 0
        {1, 0, 0},
        {0, 1, kPi / 2},
        {-1, 0, kPi},
        {-1, -0.0, 6.28318530717958 - kPi},  // atan2 gives -pi
        {0, -1, 4.7123889803846835},
        {1, -1e-12, 0},              // within 1e-10 of zero: exactly 0, not near 2*pi
        {1, 1e-12, 0},
        {1, -1e-9, 6.28318530717958 - 1e-9},
    };
    for (const AngleCase& c : cases) {
        EXPECT_EQ(VecAngle(c.dx, c.dy), c.angle) << c.dx << ',' << c.dy;
    }
}

TEST(VecAngle, StaysInsideTheTurn) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coord(-1e3, 1e3);
    for (int i = 0; i < 10000; ++i) {
        double a = VecAngle(coord(rng), coord(rng));
        EXPECT_GE(a, 0.0);
        // The bound is the same shortened constant that the table adds, not the nearest double to
        // 2*pi.
        EXPECT_LT(a, 6.28318530717958);
    }
}

struct DegCase {
    double in, out;
};

// The result lies in [0, 360), and what comes within 1e-10 of either end becomes exactly 0:
// 359.99999999999 gives 0, while 2e-10 is kept. At 1e300 a step of 360 is lost in rounding, so the
// huge entries are held to std::fmod.
TEST(NormDeg, Table) {
    const DegCase cases[] = {
        {-30, 330},  {720, 0},     {360.5, 0.5},      {359.99999999999, 0}, {-1e-11, 0},
        {0, 0},      {360, 0},     {-360, 0},         {45, 45},             {-719.5, 0.5},
        {1e-10, 0},  {2e-10, 2e-10}, {360e9 + 90, 90}, {-360e9 - 90, 270},    {1e300, std::fmod(1e300, 360.0)},
        {std::numeric_limits<double>::max(), std::fmod(std::numeric_limits<double>::max(), 360.0)},
        {-std::numeric_limits<double>::max(), 360 + std::fmod(-std::numeric_limits<double>::max(), 360.0)},
    };
    for (const DegCase& c : cases) {
        EXPECT_EQ(NormDeg(c.in), c.out) << c.in;
    }
}

// Stepping infinity by 360 leaves it infinite, so loops alone would never end here; the call must
// return, and with NaN.
TEST(NormDeg, NonFiniteInputEndsAsNaN) {
    EXPECT_TRUE(std::isnan(NormDeg(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(NormDeg(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormDeg(-std::numeric_limits<double>::infinity())));
}

// The steps exactly as the loops alone take them; feasible for moderate values.
double NormDegByLoops(double a) {
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    // The second test catches angles just short of a turn, such as -1e-11, which one step above
    // has made 359.99999999999.
    if (std::fabs(a) <= 1e-10 || std::fabs(std::fabs(a) - 360) <= 1e-10) return 0;
    return a;
}

TEST(NormDeg, LargeAnglesGiveTheSameBitsAsTheLoops) {
    std::mt19937_64 rng(11);
    // The upper limit keeps the reference loops affordable: 2e8 takes about 555,556 steps of 360.
    std::uniform_real_distribution<double> magnitude(1e6, 2e8);
    std::uniform_int_distribution<int> whole(0, 1);
    for (int i = 0; i < 100; ++i) {
        double a = magnitude(rng);
        if (whole(rng)) a = std::round(a / 360) * 360 + (i % 7) * 1e-11;  // near a full turn
        if (i % 2) a = -a;
        EXPECT_EQ(Bits(NormDeg(a)), Bits(NormDegByLoops(a))) << a;
    }
    // 1000080 is 2778 * 360 and must end as 0 from either sign. 1000080 - 1e-10 rounds to the next
    // double below, about 1.16e-10 under the turn and so just outside the snap to 0.
    const double edges[] = {1e6 + 0.1, -1e6 - 0.1, 1000080, -1000080, 1000080 - 1e-10, std::nextafter(1e6, 2e6)};
    for (double a : edges) EXPECT_EQ(Bits(NormDeg(a)), Bits(NormDegByLoops(a))) << a;
}

TEST(NormDeg, ResultIsInRange) {
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> exponent(-12, 300);
    for (int i = 0; i < 10000; ++i) {
        // Drawing the exponent spreads the samples over the magnitudes; an even draw of the values
        // themselves would nearly always be huge.
        double a = std::pow(10.0, exponent(rng)) * (i % 2 ? -1 : 1);
        double n = NormDeg(a);
        EXPECT_GE(n, 0.0) << a;
        EXPECT_LT(n, 360.0) << a;
    }
}

// The point lies one unit to the right of the centre (1, 0), so a positive quarter turn takes it
// to (1, 1), one unit above.
TEST(Rotation, QuarterTurnAboutAPoint) {
    EXPECT_NEAR(RotX(2, 0, 1, 0, kPi / 2), 1, 1e-15);
    EXPECT_NEAR(RotY(2, 0, 1, 0, kPi / 2), 1, 1e-15);
    double x = 0, y = 0;
    RotXY(2, 0, 1, 0, kPi / 2, x, y);
    EXPECT_EQ(Bits(x), Bits(RotX(2, 0, 1, 0, kPi / 2)));
    EXPECT_EQ(Bits(y), Bits(RotY(2, 0, 1, 0, kPi / 2)));
}

TEST(Rotation, KeepsTheDistanceToTheCentre) {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> coord(-100, 100), angle(-10, 10);
    for (int i = 0; i < 1000; ++i) {
        double x = coord(rng), y = coord(rng), cx = coord(rng), cy = coord(rng), a = angle(rng);
        double rx = 0, ry = 0;
        RotXY(x, y, cx, cy, a, rx, ry);
        EXPECT_NEAR(PtDist(cx, cy, rx, ry), PtDist(cx, cy, x, y), 1e-11);
    }
}

TEST(PtDist, Table) {
    EXPECT_EQ(PtDist(0, 0, 3, 4), 5);
    EXPECT_EQ(PtDist(1, 1, 1, 1), 0);
    EXPECT_EQ(PtDist(-1, -2, 2, 2), 5);
}

// The arguments are centre, radius, ratio of the second radius to the first, tilt and angle on the
// ellipse. At 90 degrees y is 100 * 0.5 = 50; a tilt of 90 takes the point at angle 0 from (100,
// 0) to (0, 100).
TEST(EllipsePtDeg, DocumentedPoints) {
    double x = 0, y = 0;
    EllipsePtDeg(0, 0, 100, 0.5, 0, 90, x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 50, 1e-12);
    EllipsePtDeg(0, 0, 100, 0.5, 90, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 100, 1e-12);
    EllipsePtDeg(10, -5, 100, 0.5, 0, 0, x, y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, -5);
}

TEST(EllipsePt, DegreesAreTheRadianFormOfTheSameBits) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EllipsePtDeg(3, 4, 20, 0.3, 33, 217, x1, y1);
    // The order of the operations matters: 33.0 * kPi / 180 may round differently, and the bits
    // would no longer match.
    EllipsePt(3, 4, 20, 0.3, 33.0 / 180 * kPi, 217.0 / 180 * kPi, x2, y2);
    EXPECT_EQ(Bits(x1), Bits(x2));
    EXPECT_EQ(Bits(y1), Bits(y2));
}

// Every point satisfies the ellipse equation in the ellipse's own axes.
TEST(EllipsePt, PointsLieOnTheTiltedEllipse) {
    const double cx = 5, cy = -7, r = 40, flat = 0.25, tilt = 0.7;
    for (int i = 0; i < 360; ++i) {
        double x = 0, y = 0;
        EllipsePt(cx, cy, r, flat, tilt, i * kPi / 180, x, y);
        // Turning back by the tilt and taking off the centre gives coordinates along the axes,
        // whose radii are 40 and 40 * 0.25 = 10.
        double u = RotX(x, y, cx, cy, -tilt) - cx;
        double v = RotY(x, y, cx, cy, -tilt) - cy;
        EXPECT_NEAR(u * u / (r * r) + v * v / (r * flat * r * flat), 1.0, 1e-12) << i;
    }
}

TEST(SameVal, Tolerance) {
    EXPECT_TRUE(SameVal(1, 1 + 1e-11));
    EXPECT_FALSE(SameVal(1, 1.001));
    EXPECT_TRUE(SameVal(0, 1e-10));
    EXPECT_FALSE(SameVal(0, 1.1e-10));
    EXPECT_TRUE(SameVal(-5, -5));
}

struct SegmentCase {
    double x1, y1, x2, y2, px, py;
    bool on;
    double d;
};

// The answer tells whether the foot of the perpendicular falls between the ends, give or take a
// small tolerance. The distance is signed, positive to the left of the direction, so swapping the
// ends turns 3 into -3 for the same point.
TEST(OnSegment, Table) {
    const SegmentCase cases[] = {
        {0, 0, 10, 0, 5, 3, true, 3},
        {0, 0, 10, 0, 5, -3, true, -3},      // right of the direction: negative
        {0, 0, 10, 0, -1, 0, false, 0},
        {0, 0, 10, 0, 10 + 1e-11, 0, true, 0},
        {0, 0, 10, 0, 10.001, 0, false, 0},
        {0, 0, 10, 0, -1e-11, 0, true, 0},
        {0, 0, 10, 0, 0, 100, true, 100},    // distance is not part of the test
        {10, 0, 0, 0, 5, 3, true, -3},       // reversed direction
        {0, 0, 0, 10, -2, 5, true, 2},       // vertical
    };
    for (const SegmentCase& c : cases) {
        // No case expects -999, so a distance left unset would show, also where the answer is
        // false.
        double d = -999;
        EXPECT_EQ(OnSegment(c.x1, c.y1, c.x2, c.y2, c.px, c.py, d), c.on) << c.px << ',' << c.py;
        EXPECT_NEAR(d, c.d, 1e-12) << c.px << ',' << c.py;
    }
}

struct CrossCase {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    // 1 when the crossing lies on both segments, ends included; 2 when it lies outside at least
    // one; 0 when there is none to give.
    int code;
    double x, y;
};

TEST(LineCross, Table) {
    const CrossCase cases[] = {
        {0, 0, 2, 0, 1, -1, 1, 1, 1, 1, 0},     // second vertical, on both
        {0, 0, 1, 0, 2, -1, 2, 1, 2, 2, 0},     // beyond the first segment
        {1, -1, 1, 1, 0, 0, 2, 0, 1, 1, 0},     // first vertical
        {0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},      // diagonals
        {0, 0, 1, 1, 3, 0, 4, -1, 2, 1.5, 1.5},  // crossing outside both
        {0, 0, 2, 0, 0, 1, 2, 1, 0, -7, -7},    // parallel horizontals: untouched
        {0, 0, 0, 2, 1, 0, 1, 2, 0, -7, -7},    // both vertical: untouched
        {0, 0, 1, 1, 5, 5, 6, 6, 0, -7, -7},    // the same line
        // Steep lines at a small angle but slopes far apart are intersected.
        {0, 0, 1e-6, 1, 0, 0, 2e-6, 1, 1, 0, 0},
    };
    for (const CrossCase& c : cases) {
        // Where the code is 0 these markers must survive, as the table expects -7 there.
        double x = -7, y = -7;
        int code = LineCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y);
        EXPECT_EQ(code, c.code) << c.x1 << ',' << c.y1 << " - " << c.x3 << ',' << c.y3;
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

}  // namespace
