// Every chain of lines that the offset geometry draws is a clean polyline,
// wherever a user can reach: far from the origin, at flatness down to 1e-11,
// over sweeps of a millionth of a degree, with its ends inside a fold.
// Clean: each line starts where the one before ended, a whole ellipse's
// chain ends on its start, no two lines cross, no line runs straight back
// along the one before, and an outward chain stays within twice the
// distance of the ellipse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "platform/headless/headless.h"
#include "tests/support/offset_chain.h"

namespace {

using namespace offset_chain;
using Real = long double;

// ---- an independent measure: the distance from a point to an ellipse -------

// The root s of (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1, by bisection.
Real Root(Real r0, Real z0, Real z1, Real g) {
    const Real n0 = r0 * z0;
    Real s0 = z1 - 1, s1 = g < 0 ? 0 : std::sqrt(n0 * n0 + z1 * z1) - 1, s = 0;
    for (int i = 0; i < 200; ++i) {
        s = (s0 + s1) / 2;
        if (s == s0 || s == s1) break;
        const Real q0 = n0 / (s + r0), q1 = z1 / (s + 1);
        g = q0 * q0 + q1 * q1 - 1;
        if (g > 0)
            s0 = s;
        else if (g < 0)
            s1 = s;
        else
            break;
    }
    return s;
}

// The distance from (y0, y1), both at least 0, to the ellipse of semi-axes
// e0 >= e1 > 0 along x and y (the exact foot of the normal).
Real QuadrantDistance(Real e0, Real e1, Real y0, Real y1) {
    if (y1 > 0) {
        if (y0 == 0) return std::fabs(y1 - e1);
        const Real z0 = y0 / e0, z1 = y1 / e1, g = z0 * z0 + z1 * z1 - 1;
        if (g == 0) return 0;
        const Real r0 = (e0 / e1) * (e0 / e1), s = Root(r0, z0, z1, g);
        const Real x0 = r0 * y0 / (s + r0), x1 = y1 / (s + 1);
        return std::sqrt((x0 - y0) * (x0 - y0) + (x1 - y1) * (x1 - y1));
    }
    const Real numer = e0 * y0, denom = e0 * e0 - e1 * e1;
    if (numer < denom) {
        const Real x = numer / denom, x0 = e0 * x, x1 = e1 * std::sqrt(1 - x * x);
        return std::sqrt((x0 - y0) * (x0 - y0) + x1 * x1);
    }
    return std::fabs(y0 - e0);
}

// The distance from p to the whole ellipse of the arc a, worked out in the
// ellipse's own frame so that neither its centre nor its tilt costs digits.
Real DistanceToEllipse(const TJwwEntArc& a, Pt p) {
    const Real k = static_cast<Real>(a.ka) * std::numbers::pi_v<Real> / 180;
    const Real x = static_cast<Real>(p.x) - a.cx, y = static_cast<Real>(p.y) - a.cy;
    Real u = std::fabs(std::cos(k) * x + std::sin(k) * y);
    Real v = std::fabs(-std::sin(k) * x + std::cos(k) * y);
    Real e0 = std::fabs(static_cast<Real>(a.cr)), e1 = std::fabs(e0 * a.he);
    if (e1 > e0) {
        std::swap(e0, e1);
        std::swap(u, v);
    }
    if (e1 == 0) return std::hypot(std::max(u - e0, Real(0)), v);
    return QuadrantDistance(e0, e1, u, v);
}

// Whether the chords move outwards: their right-hand side, with the
// parameter running counter-clockwise for a positive flatness.
bool Outward(const TJwwEntArc& a, double d) { return a.he > 0 ? d > 0 : a.he < 0 ? d < 0 : true; }

class ChainClean : public ::testing::Test {
protected:
    void SetUp() override { varulo::platform::headless::Reset(); }
    std::vector<Pt> ChainOf(const TJwwEntArc& a, double d, int32_t n, bool full = false) {
        TJGdata jg;
        jg.S_Init();
        bool abort = false;
        OffsetArc(jg, a, d, full, true, n, abort);
        EXPECT_FALSE(abort);
        return Chain(Commands(jg));
    }
};

bool Closes(const std::vector<Pt>& c) {
    return c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y;
}

// What every chain must be; `closed` for a whole ellipse's. An outward
// chain's points lie within twice |d| of the ellipse, and no nearer than
// |d| less the chords' sagitta and the tilt of the end chords' normals. `slack` is what
// the written digits may add to a distance.
void ExpectClean(const std::vector<Pt>& chain, const TJwwEntArc& a, double d, int32_t n,
                 bool closed, double slack) {
    ASSERT_FALSE(chain.empty());
    if (closed) {
        EXPECT_TRUE(Closes(chain)) << "a whole ellipse's chain does not close";
    }
    EXPECT_EQ(CrossingPairs(chain, Closes(chain)), 0);
    EXPECT_EQ(LinesRunningBack(chain), 0);
    if (!Outward(a, d)) return;
    const double sweep = closed ? 360 : NormDeg(a.ea - a.sa);
    const double half = sweep / n / 2 * std::numbers::pi / 180;
    const double major = std::max(std::fabs(a.cr), std::fabs(a.cr * a.he));
    const double sag = (major + std::fabs(d)) * (1 - std::cos(half));
    const double hi = 2 * std::fabs(d) * (1 + 1e-12) + slack;
    const double lo = std::fabs(d) - sag * 1.01 - slack;
    for (size_t i = 0; i < chain.size(); ++i) {
        const Real at = DistanceToEllipse(a, chain[i]);
        ASSERT_LE(at, hi) << "point " << i << " of " << chain.size();
        ASSERT_GE(at, lo) << "point " << i << " of " << chain.size();
    }
}

// What the written digits may add to a distance at the arc's place: half a
// unit in the fifteenth digit of each coordinate.
double Slack(const TJwwEntArc& a, double d) {
    return (std::fabs(a.cx) + std::fabs(a.cy) + std::fabs(a.cr) + std::fabs(d)) * 1e-14;
}

struct RecordCase {
    const char* what;
    TJwwEntArc arc;
    double d;
    int32_t n;
    bool full;
    int32_t lines;  // how many it draws; -1 where loops are cut
};

// The records where chains used to break, and a few that stand for a kind.
TEST_F(ChainClean, RecordsWhereChainsBrokeAreCleanPolylines) {
    const RecordCase cases[] = {
        // A site plan 100 km out: 32 lines were lost, a vertex lay 0.41 off.
        {"far out", Arc(1e8, 1e8, 0.97, 0, 360, 0.044, 0), 2, 10000, false, 10000},
        // An open arc wholly inside a fold: its tails are kept, uncrossed.
        {"ends inside a fold", Arc(0, 0, 100, 350, 10, 0.5, 37), -30, 72, false, 72},
        {"a tail in three steps", Arc(478.473, -786.915, 37.5, 281.7, 552.46, 0.8, 0), -27.935,
         3, false, 3},
        // Flatness 1e-11: chords that turn straight back at the ends of the
        // axis, each bevelled once, and parallel ones between.
        {"flatness 1e-11", Arc(988.313, 823.373, 5, 334, 694, 1e-11, 0), 7.443, 24, false, 26},
        {"parallel chords after a bevel", Arc(301.775, -905.109, 84, 720, 810, 1e-11, -30),
         29.153455, 16, true, 18},
        {"a sweep of a millionth of a degree", Arc(3, -7, 100, 30, 30.000001, 0.5, 37), 5,
         10000, false, 10000},
        {"open, outward", Arc(0, 0, 100, 10, 80, 0.5, 45), 5, 72, false, 72},
        {"open, outward, four steps", Arc(0, 0, 100, 10, 170, 0.2, 0), 5, 4, false, 4},
        {"open, flatness 1e-9", Arc(0, 0, 100, 0, 180, 1e-9, 0), 5, 72, false, 72},
        // The ends of an inward arc of nearly a whole turn overlap: it closes
        // where they cross.
        {"inward ends that meet", Arc(0, 0, 100, 0, 359, 0.9, 0), -30, 72, false, -1},
        // A segment, flatness 0: a rectangle round it.
        {"flatness 0", Arc(0, 0, 100, 0, 360, 0, 0), 5, 8, false, 10},
        // Flatness below 0 runs clockwise: d > 0 moves it inwards.
        {"clockwise", Arc(0, 0, 100, 0, 90, -0.5, 0), 80, 24, false, 24},
        {"first semi-axis below 0", Arc(0, 0, -100, 0, 90, 0.5, 20), 250, 24, false, 24},
    };
    for (const RecordCase& k : cases) {
        SCOPED_TRACE(k.what);
        const auto chain = ChainOf(k.arc, k.d, k.n, k.full);
        if (k.lines >= 0) {
            EXPECT_EQ(chain.size(), static_cast<size_t>(k.lines) + 1);
        }
        const bool closed = k.full || NormDeg(k.arc.ea - k.arc.sa) == 0;
        TJwwEntArc whole = k.arc;
        if (k.full) {
            whole.sa = 0;
            whole.ea = 360;
        }
        ExpectClean(chain, whole, k.d, k.n, closed, Slack(k.arc, k.d));
    }
}

TEST_F(ChainClean, AnInwardArcWhoseEndsMeetClosesWhereTheyCross) {
    const auto chain = ChainOf(Arc(0, 0, 100, 0, 359, 0.9, 0), -30, 72);
    EXPECT_TRUE(Closes(chain));
    EXPECT_LE(chain.size(), 73u);
    EXPECT_GT(chain.size(), 68u);
}

// The largest distance of the chain's points and line middles from the
// true offset, the curve at |d| from the ellipse (no fold: outward).
Real Deviation(const std::vector<Pt>& chain, const TJwwEntArc& a, double d) {
    Real worst = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        worst = std::max(worst, std::fabs(DistanceToEllipse(a, chain[i]) - std::fabs(d)));
        if (i == 0) continue;
        const Pt m{(chain[i - 1].x + chain[i].x) / 2, (chain[i - 1].y + chain[i].y) / 2};
        worst = std::max(worst, std::fabs(DistanceToEllipse(a, m) - std::fabs(d)));
    }
    return worst;
}

struct FarCase {
    TJwwEntArc arc;
    double d;
    int32_t n;
};

// Far from the origin the chain is the chain at the origin, moved: as many
// lines, each point the same to the written digits, and no farther from the
// true offset than twice as far as there.
TEST_F(ChainClean, FarFromTheOriginTheChainIsTheOneAtTheOrigin) {
    const FarCase cases[] = {
        {Arc(0, 0, 0.97, 0, 360, 0.044, 0), 2, 10000},
        {Arc(0, 0, 100, 10, 80, 0.5, 30), 5, 72},
        {Arc(0, 0, 50, 200, 300, 0.2, -60), 3, 500},
        {Arc(0, 0, 300, 0, 360, 0.7, 12), -40, 200},
    };
    const double centres[][2] = {{1e8, 1e8}, {-1e8, 3e7}, {1e6, -1e6}, {123456.789, 98765.4321}};
    for (const FarCase& k : cases) {
        const auto home = ChainOf(k.arc, k.d, k.n);
        const Real homeDeviation = Deviation(home, k.arc, k.d);
        for (const auto& c : centres) {
            SCOPED_TRACE(testing::Message() << "cr " << k.arc.cr << " at " << c[0] << ", " << c[1]);
            TJwwEntArc far = k.arc;
            far.cx = c[0];
            far.cy = c[1];
            const auto chain = ChainOf(far, k.d, k.n);
            ASSERT_EQ(chain.size(), home.size()) << "lines lost";
            const double digit = Slack(far, k.d);
            for (size_t i = 0; i < chain.size(); ++i) {
                ASSERT_NEAR(chain[i].x - c[0], home[i].x, digit) << "point " << i;
                ASSERT_NEAR(chain[i].y - c[1], home[i].y, digit) << "point " << i;
            }
            EXPECT_LE(Deviation(chain, far, k.d), 2 * homeDeviation + 2 * digit);
        }
    }
}

// The property of the chain over random records: far out, very flat, tiny
// sweeps, open ends, both directions.
TEST_F(ChainClean, RandomChainsAreCleanPolylines) {
    std::mt19937 random(20250612);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 240; ++trial) {
        const int kind = trial % 4;  // 0 far out, 1 flat, 2 tiny sweep, 3 inward
        const bool closed = trial % 5 == 0;
        const double spread = kind == 0 ? 1e8 : 1e3;
        const double cr = 1 + 499 * unit(random);
        double he = 0.02 + 0.96 * unit(random);
        if (kind == 1) he = std::pow(10.0, -11 + 10 * unit(random));
        if (trial % 7 == 0 && kind != 1) he = 1 / he;
        const double b = cr * he, shortest = std::min(cr, b);
        double d = (0.01 + 2 * unit(random)) * shortest;
        if (kind == 1) d = (0.01 + unit(random)) * cr * 0.2;
        if (kind == 3 || (kind == 0 && unit(random) < 0.5)) d = -0.97 * unit(random) * shortest - 1e-6;
        double sweep = closed ? 360 : 1 + 358 * unit(random);
        if (kind == 2 && !closed) sweep = std::pow(10.0, -6 + 5 * unit(random));
        const int32_t n = 3 + static_cast<int32_t>(std::pow(unit(random), 2) * 300);
        const double sa = 720 * unit(random) - 360;
        const TJwwEntArc a = Arc(spread * (2 * unit(random) - 1), spread * (2 * unit(random) - 1),
                                 cr, sa, sa + sweep, he, 360 * unit(random) - 180);
        if (OffsetVanishes(a.cr, a.he, d)) continue;
        SCOPED_TRACE(testing::Message() << "trial " << trial << " centre " << a.cx << ", " << a.cy
                                        << " cr " << cr << " he " << he << " sa " << sa
                                        << " sweep " << sweep << " d " << d << " n " << n);
        const auto chain = ChainOf(a, d, n);
        if (Outward(a, d) && kind != 2) {
            EXPECT_GE(chain.size(), static_cast<size_t>(n) + 1) << "lines lost";
        }
        ExpectClean(chain, a, d, n, closed, Slack(a, d));
    }
}

// The largest distance from a point of one chain to the other chain.
double Apart(const std::vector<Pt>& a, const std::vector<Pt>& b) {
    double worst = 0;
    for (const Pt& p : a) {
        double best = INFINITY;
        for (size_t i = 0; i + 1 < b.size(); ++i) {
            const double dx = b[i + 1].x - b[i].x, dy = b[i + 1].y - b[i].y, len = dx * dx + dy * dy;
            double t = len > 0 ? ((p.x - b[i].x) * dx + (p.y - b[i].y) * dy) / len : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(b[i].x + t * dx - p.x, b[i].y + t * dy - p.y));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// An open arc that ends inside a fold keeps its tail, uncrossed, and the
// last bit of the record does not decide its fate: the distance, the
// flatness or the start one unit in the last place away give the same
// chain, to rounding.
TEST_F(ChainClean, ATailInsideAFoldDoesNotDependOnTheLastBit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 60; ++trial) {
        const double cr = 20 + 480 * unit(random), he = 0.1 + 0.8 * unit(random);
        const double b = cr * he, fold = b * b / cr;
        const double d = -(fold * 1.02 + (0.97 * b - fold * 1.02) * unit(random));
        const double end = (trial % 2 ? 0 : 180) + 80 * unit(random) - 40;
        const double sweep = 5 + 295 * unit(random);
        const bool atEnd = trial % 4 < 2;
        const double sa = atEnd ? end - sweep : end, ea = atEnd ? end : end + sweep;
        const int32_t ns[] = {3, 4, 6, 12, 24, 72, 200};
        const int32_t n = ns[trial % 7];
        const TJwwEntArc a = Arc(2000 * unit(random) - 1000, 2000 * unit(random) - 1000, cr, sa,
                                 ea, he, 360 * unit(random) - 180);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " cr " << cr << " he " << he
                                        << " sa " << sa << " ea " << ea << " d " << d << " n " << n);
        const auto chain = ChainOf(a, d, n);
        ExpectClean(chain, a, d, n, false, 0);
        TJwwEntArc flatter = a, later = a;
        flatter.he = std::nextafter(he, 0.0);
        later.sa = std::nextafter(sa, 1e9);
        const std::vector<Pt> others[] = {ChainOf(a, std::nextafter(d, 0.0), n),
                                          ChainOf(a, std::nextafter(d, -1e9), n),
                                          ChainOf(flatter, d, n), ChainOf(later, d, n)};
        for (const auto& other : others) {
            ASSERT_EQ(other.size(), chain.size());
            EXPECT_LE(std::max(Apart(other, chain), Apart(chain, other)), 1e-9 * std::fabs(d));
        }
    }
}

}  // namespace
