// The offset geometry, read back from the commands that it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "platform/headless/headless.h"
#include "tests/support/offset_chain.h"

namespace {

using namespace offset_chain;

class Offset : public ::testing::Test {
protected:
    void SetUp() override {
        varulo::platform::headless::Reset();
        jg.S_Init();
    }
    std::vector<Command> Out() const { return Commands(jg); }
    std::vector<Pt> ChainOf(const TJwwEntArc& a, double d, int32_t n, bool full = false) {
        bool abort = false;
        OffsetArc(jg, a, d, full, true, n, abort);
        EXPECT_FALSE(abort);
        return Chain(Out());
    }
    TJGdata jg;
};

struct CircleCase {
    double cr, d;
    bool drawn;
    double radius;
};

TEST_F(Offset, CircleGrowsByTheDistanceOrVanishes) {
    const CircleCase cases[] = {
        {10, 2, true, 12}, {10, -10, false, 0}, {10, -9.5, true, 0.5},
        {10, -10 + 5e-11, false, 0}, {10, -20, false, 0}};
    for (const CircleCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "cr " << k.cr << " d " << k.d);
        jg.StopJwwGaibu();
        TJwwEntCircle c;
        c.cx = 3;
        c.cy = -4;
        c.cr = k.cr;
        OffsetCircle(jg, c, k.d);
        const auto out = Out();
        ASSERT_EQ(out.size(), k.drawn ? 1u : 0u);
        if (!k.drawn) continue;
        EXPECT_EQ(out[0].keyword, u"ci");
        ASSERT_EQ(out[0].v.size(), 3u);
        EXPECT_EQ(out[0].v[0], 3);
        EXPECT_EQ(out[0].v[1], -4);
        EXPECT_NEAR(out[0].v[2], k.radius, 1e-12);
    }
}

struct ArcCase {
    const char* what;
    TJwwEntArc arc;
    double d;
    bool full, segments;
    // The one command expected: "" for none; v as written.
    std::u16string keyword;
    std::vector<double> v;
};

TEST_F(Offset, ArcBecomesArcCircleOrNothing) {
    const TJwwEntArc ellipse = Arc(0, 0, 100, 0, 90, 0.5, 0);
    const TJwwEntArc tilted = Arc(1, 2, 100, 10, 80, 0.5, 30);
    const TJwwEntArc round = Arc(5, 5, 10, 30, 120, 1, 0);
    const ArcCase cases[] = {
        {"elliptic arc", ellipse, 5, false, false, u"ci", {0, 0, 105, 0, 90, 55.0 / 105, 0}},
        {"inward to a line", ellipse, -50, false, false, u"", {}},
        {"inward, just short", ellipse, -49, false, false, u"ci", {0, 0, 51, 0, 90, 1.0 / 51, 0}},
        {"first semi-axis used up", ellipse, -100, true, true, u"", {}},
        {"tilt kept", tilted, 5, false, false, u"ci", {1, 2, 105, 10, 80, 55.0 / 105, 30}},
        {"elliptic, full", ellipse, 5, true, false, u"ci", {0, 0, 105, 0, 360, 55.0 / 105, 0}},
        {"circular, full", round, 2, true, false, u"ci", {5, 5, 12}},
        {"circular, both options", round, 2, true, true, u"ci", {5, 5, 12}},
        {"circular, lines", round, 2, false, true, u"ci", {5, 5, 12, 30, 120, 1, 0}},
        {"circular, inward", round, -4, false, false, u"ci", {5, 5, 6, 30, 120, 1, 0}},
    };
    for (const ArcCase& k : cases) {
        SCOPED_TRACE(k.what);
        jg.StopJwwGaibu();
        bool abort = false;
        OffsetArc(jg, k.arc, k.d, k.full, k.segments, 72, abort);
        EXPECT_FALSE(abort);
        const auto out = Out();
        ASSERT_EQ(out.size(), k.keyword.empty() ? 0u : 1u);
        if (k.keyword.empty()) continue;
        EXPECT_EQ(out[0].keyword, k.keyword);
        ASSERT_EQ(out[0].v.size(), k.v.size());
        for (size_t i = 0; i < k.v.size(); ++i) EXPECT_NEAR(out[0].v[i], k.v[i], 1e-13) << i;
    }
}

void ExpectChain(const std::vector<Pt>& got, const std::vector<Pt>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 5e-5) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 5e-5) << "point " << i;
    }
}

// Six chords, six lines: the last runs along the last moved chord from the
// fifth vertex straight to the end point moved across that chord, (0.3284,
// 54.9892), instead of out to its meeting with a chord beyond the arc, at
// (0, 55.0108), and back.
TEST_F(Offset, QuarterEllipseInSixStepsGivesSixLines) {
    ExpectChain(ChainOf(Arc(0, 0, 100, 0, 90, 0.5, 0), 5, 6),
                {{104.8352, 1.2731},
                 {101.1468, 15.2811},
                 {89.9685, 28.7745},
                 {72.9964, 39.8337},
                 {51.4118, 48.1150},
                 {26.5564, 53.2627},
                 {0.3284, 54.9892}});
}

// The rhombus of four steps turns by 126.87 degrees at the ends of the
// major axis: its vertices there would lie 11.18 from the ellipse, more than
// twice the distance, and are bevelled between points 5 from (-100, 0) and
// (100, 0), square to the chords. Its other two vertices stay.
const std::vector<Pt> kBevelledRhombus = {
    {0, 55.5902}, {-102.2361, 4.4721}, {-102.2361, -4.4721}, {0, -55.5902},
    {102.2361, -4.4721}, {102.2361, 4.4721}, {0, 55.5902}};

TEST_F(Offset, FullEllipseInFourStepsIsARhombusBevelledAtItsSharpCorners) {
    ExpectChain(ChainOf(Arc(0, 0, 100, 0, 360, 0.5, 0), 5, 4), kBevelledRhombus);
}

TEST_F(Offset, FullCircleOptionDividesTheWholeEllipseFromParameterZero) {
    ExpectChain(ChainOf(Arc(0, 0, 100, 30, 60, 0.5, 0), 5, 4, true), kBevelledRhombus);
}

TEST_F(Offset, InwardRhombusKeepsItsSharpCorners) {
    ExpectChain(ChainOf(Arc(0, 0, 100, 0, 360, 0.5, 0), -5, 4),
                {{0, 44.4098}, {-88.8197, 0}, {0, -44.4098}, {88.8197, 0}, {0, 44.4098}});
}

TEST_F(Offset, InwardChainHasAsManyLinesAndLiesInside) {
    const auto chain = ChainOf(Arc(0, 0, 100, 0, 90, 0.5, 0), -5, 6);
    ASSERT_EQ(chain.size(), 7u);
    for (const Pt& p : chain)
        EXPECT_LT(p.x * p.x / 1e4 + p.y * p.y / 2500, 1) << p.x << " " << p.y;
}

TEST_F(Offset, ArcThroughParameterZeroSweepsTheShortWay) {
    const TJwwEntArc a = Arc(0, 0, 100, 300, 60, 0.5, 0);
    const auto chain = ChainOf(a, 5, 4);
    ASSERT_EQ(chain.size(), 5u);
    const Pt start = MovedAcross(On(a, 300), On(a, 330), On(a, 300), 5);
    const Pt end = MovedAcross(On(a, 30), On(a, 60), On(a, 60), 5);
    EXPECT_NEAR(chain.front().x, start.x, 1e-9);
    EXPECT_NEAR(chain.front().y, start.y, 1e-9);
    EXPECT_NEAR(chain.back().x, end.x, 1e-9);
    EXPECT_NEAR(chain.back().y, end.y, 1e-9);
}

TEST_F(Offset, SweepWithinTheToleranceOfAFullTurnIsAFullEllipse) {
    const auto chain = ChainOf(Arc(0, 0, 100, 10, 370.00000000001, 0.5, 0), 5, 8);
    ASSERT_EQ(chain.size(), 9u);
    EXPECT_EQ(chain.front().x, chain.back().x);
    EXPECT_EQ(chain.front().y, chain.back().y);
}

// Where the lines through a0-a1 and b0-b1 meet (they are not parallel).
Pt Meet(Pt a0, Pt a1, Pt b0, Pt b1) {
    const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
    const double t = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / (dax * dby - day * dbx);
    return {a0.x + t * dax, a0.y + t * day};
}

// The mitred chain, before loops are cut and spikes bevelled: the start
// moved across the first chord, the vertices where consecutive moved chords
// meet, and the end moved across the last chord (for a whole ellipse only
// its vertices, round to the first again). Whether it has neither a loop
// nor a vertex near or beyond twice |d| from the point that its two chords
// share.
bool Plain(const TJwwEntArc& a, double d, int32_t n, bool closed) {
    const double sweep = closed ? 360 : std::fmod(a.ea - a.sa + 720, 360);
    const double delta = sweep / n;
    auto moved = [&](int k) {  // the k-th chord moved across by d
        const Pt p = On(a, a.sa + (k - 1) * delta), q = On(a, a.sa + k * delta);
        return std::pair{MovedAcross(p, q, p, d), MovedAcross(p, q, q, d)};
    };
    std::vector<Pt> pts;
    if (!closed) pts.push_back(moved(1).first);
    for (int k = 1; k <= (closed ? n : n - 1); ++k) {
        const auto [a0, a1] = moved(k);
        const auto [b0, b1] = moved(k + 1);
        const Pt x = Meet(a0, a1, b0, b1), p1 = On(a, a.sa + k * delta);
        if (std::hypot(x.x - p1.x, x.y - p1.y) > 1.99 * std::fabs(d)) return false;
        pts.push_back(x);
    }
    pts.push_back(closed ? pts.front() : moved(n).second);
    return CrossingPairs(pts, closed) == 0;
}

// Every vertex lies at the distance from both chords that meet there, the
// open ends at the distance from their chord right across from the arc's
// end points, and the count is n lines, wherever the plain chain of mitred
// vertices has neither a loop nor a vertex more than twice the distance
// from the ellipse: there nothing is cut or bevelled.
TEST_F(Offset, EveryVertexLiesAtTheDistanceFromItsTwoChords) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    int plain = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const bool closed = trial % 4 == 0;
        const double cr = 1 + 999 * unit(random);
        const double he = trial % 2 ? 0.05 + 0.9 * unit(random) : 1.05 + 3 * unit(random);
        const double ka = 360 * unit(random) - 180;
        const double sa = 720 * unit(random) - 360;
        const double sweep = closed ? 360 : 1 + 358 * unit(random);
        const double shortest = std::min(cr, cr * he);
        const double d = (unit(random) < 0.5 ? -0.3 : 0.5) * shortest * (0.01 + unit(random));
        const int32_t n = 3 + static_cast<int32_t>(unit(random) * 200);
        const TJwwEntArc a = Arc(2000 * unit(random) - 1000, 2000 * unit(random) - 1000, cr,
                                 sa, sa + sweep, he, ka);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " cr " << cr << " he " << he
                                        << " sweep " << sweep << " d " << d << " n " << n);
        jg.StopJwwGaibu();
        const double delta = sweep / n, tol = 1e-10 * (cr * (1 + he) + 1000);
        auto chord = [&](int k) {  // the k-th chord, k from 1
            return std::pair{On(a, sa + (k - 1) * delta), On(a, sa + k * delta)};
        };
        if (!Plain(a, d, n, closed)) continue;
        ++plain;
        const auto chain = ChainOf(a, d, n);
        ASSERT_EQ(chain.size(), static_cast<size_t>(n + 1));
        // Vertex X_k of chords k and k + 1: in an open chain point k, in a
        // closed one point k - 1, the last point being the first again.
        for (int k = 1; k <= (closed ? n : n - 1); ++k) {
            const Pt x = closed ? chain[k - 1] : chain[k];
            const auto [a0, a1] = chord(k);
            const auto [b0, b1] = chord(k + 1);
            ASSERT_NEAR(SideDistance(a0, a1, x), -d, tol) << "vertex " << k;
            ASSERT_NEAR(SideDistance(b0, b1, x), -d, tol) << "vertex " << k;
        }
        if (closed) {
            EXPECT_EQ(chain.front().x, chain.back().x);
            EXPECT_EQ(chain.front().y, chain.back().y);
            continue;
        }
        const auto [f0, f1] = chord(1);
        const Pt start = MovedAcross(f0, f1, f0, d);
        EXPECT_NEAR(chain.front().x, start.x, tol);
        EXPECT_NEAR(chain.front().y, start.y, tol);
        const auto [l0, l1] = chord(n);
        const Pt end = MovedAcross(l0, l1, l1, d);
        EXPECT_NEAR(chain.back().x, end.x, tol);
        EXPECT_NEAR(chain.back().y, end.y, tol);
        // The last line lies on the last moved chord, and runs along it.
        const Pt before = chain[chain.size() - 2];
        EXPECT_NEAR(SideDistance(l0, l1, before), -d, tol);
        EXPECT_GT((end.x - before.x) * (l1.x - l0.x) + (end.y - before.y) * (l1.y - l0.y), 0);
    }
    // Most trials need neither mend: the property above stays tested.
    EXPECT_GT(plain, 330);
}

// The distance from p to the arc of a from parameter sa over sweep degrees:
// the nearest of many points, then refined between its neighbours.
double DistanceToArc(const TJwwEntArc& a, double sweep, Pt p) {
    constexpr int kSamples = 360;
    auto dist = [&](double t) {
        const Pt q = On(a, a.sa + std::clamp(t, 0.0, sweep));
        return std::hypot(q.x - p.x, q.y - p.y);
    };
    int best = 0;
    for (int i = 1; i <= kSamples; ++i)
        if (dist(sweep * i / kSamples) < dist(sweep * best / kSamples)) best = i;
    double lo = sweep * (best - 1) / kSamples, hi = sweep * (best + 1) / kSamples;
    for (int k = 0; k < 60; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        (dist(m1) < dist(m2) ? hi : lo) = dist(m1) < dist(m2) ? m2 : m1;
    }
    return dist((lo + hi) / 2);
}

// The point at distance d to the right of the ellipse of a at parameter t
// (degrees): outwards for d > 0.
Pt ExactOffset(const TJwwEntArc& a, double t, double d) {
    const double r = t * std::numbers::pi / 180, k = a.ka * std::numbers::pi / 180;
    const double tx = -a.cr * std::sin(r), ty = a.cr * a.he * std::cos(r);
    const double ux = std::cos(k) * tx - std::sin(k) * ty, uy = std::sin(k) * tx + std::cos(k) * ty;
    const double len = std::hypot(ux, uy);
    const Pt e = On(a, t);
    return {e.x + uy / len * d, e.y - ux / len * d};
}

struct ChainCase {
    const char* what;
    double he, d;
    int32_t n;
    double sa, sweep, ka;
};

// The chain of an ellipse that folds inwards (|d| beyond its smallest
// radius of curvature) or turns sharply outwards: its lines never cross,
// and every vertex lies within the chain's regular error of the distance
// |d| from the arc. That error is about (step^2 / 8) max(a, |d| / k^2) for
// semi-major axis a and flatness k; a bevel keeps it within |d|.
void ExpectSimpleAndAtTheDistance(const std::vector<Pt>& chain, const TJwwEntArc& a, double d,
                                  int32_t n, double sweep) {
    const bool closed = sweep == 360;
    EXPECT_EQ(CrossingPairs(chain, closed || (chain.front().x == chain.back().x &&
                                              chain.front().y == chain.back().y)),
              0);
    EXPECT_EQ(LinesRunningBack(chain), 0);
    const double major = std::max(a.cr, a.cr * a.he), k = std::min(a.he, 1 / a.he);
    const double step = sweep / n * std::numbers::pi / 180;
    const double regular = step * step / 8 * std::max(major, std::fabs(d) / (k * k));
    const double bound = std::min(1.5 * regular, std::fabs(d)) + 1e-9 * (major + std::fabs(d));
    // A tail of an open arc that ends inside a fold, where the exact offset
    // comes nearer to the arc than |d|, stays; it is nearer too.
    auto inFold = [&](double t) {
        return DistanceToArc(a, sweep, ExactOffset(a, t, d)) < std::fabs(d) * (1 - 1e-6);
    };
    if (!closed && (inFold(a.sa) || inFold(a.sa + sweep))) return;
    for (size_t i = 0; i < chain.size(); ++i)
        ASSERT_NEAR(DistanceToArc(a, sweep, chain[i]), std::fabs(d), bound)
            << "vertex " << i << " (" << chain[i].x << ", " << chain[i].y << ") of "
            << chain.size();
}

TEST_F(Offset, FoldedAndSharpChainsNeverCrossAndStayAtTheDistance) {
    const ChainCase cases[] = {
        {"b/a 0.5, d -30: a loop at each end", 0.5, -30, 72, 0, 360, 0},
        {"b/a 0.2, d -15", 0.2, -15, 72, 0, 360, 0},
        {"b/a 0.2, d -15, fine", 0.2, -15, 1000, 0, 360, 0},
        {"b/a 0.2, d -15, from mid-side", 0.2, -15, 360, 90, 360, 25},
        {"nearly the minor semi-axis", 0.5, -49, 72, 0, 360, 0},
        {"b/a 0.1, d -8", 0.1, -8, 360, 0, 360, -40},
        {"open, across one end", 0.5, -30, 72, -60, 120, 0},
        {"open, across the other end, tilted", 0.3, -20, 200, 100, 160, 70},
        {"open, whole loop inside", 0.2, -15, 500, 300, 120, 0},
        {"few steps, folded", 0.2, -15, 12, 0, 360, 0},
        {"flatness 0.1, d 5", 0.1, 5, 72, 0, 360, 0},
        {"flatness 0.01, d 5", 0.01, 5, 72, 0, 360, 0},
        {"flatness 0.001, d 5", 0.001, 5, 72, 0, 360, 15},
        {"flatness 1e-9, d 5, half", 1e-9, 5, 72, 0, 180, 0},
        {"three steps", 0.5, 5, 3, 0, 360, 0},
        {"four steps, open", 0.2, 5, 4, 10, 170, 0},
        {"flatness 0.01, d 5, open", 0.01, 5, 72, -90, 180, 0},
    };
    for (const ChainCase& k : cases) {
        SCOPED_TRACE(k.what);
        jg.StopJwwGaibu();
        const TJwwEntArc a = Arc(3, -7, 100, k.sa, k.sa + k.sweep, k.he, k.ka);
        ExpectSimpleAndAtTheDistance(ChainOf(a, k.d, k.n), a, k.d, k.n, k.sweep);
    }
}

TEST_F(Offset, RandomChainsNeverCrossAndStayAtTheDistance) {
    std::mt19937 random(20250107);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 150; ++trial) {
        const bool closed = trial % 3 == 0;
        const double he = 0.02 + 0.96 * unit(random);
        const double sweep = closed ? 360 : 20 + 160 * unit(random);
        const double d = unit(random) < 0.6 ? -100 * he * unit(random) * 0.98
                                            : 60 * unit(random) + 0.1;
        const int32_t n = 3 + static_cast<int32_t>(unit(random) * 400);
        const double sa = 360 * unit(random);
        const TJwwEntArc a = Arc(0, 0, 100, sa, sa + sweep, he, 360 * unit(random));
        SCOPED_TRACE(testing::Message() << "trial " << trial << " he " << he << " sa " << sa
                                        << " sweep " << sweep << " d " << d << " n " << n);
        jg.StopJwwGaibu();
        ExpectSimpleAndAtTheDistance(ChainOf(a, d, n), a, d, n, sweep);
    }
}

// The mitred chain of b/a 0.5 at d -30 has a swallowtail loop at each end
// of the major axis, two pairs of crossing lines: both are cut out, the
// one at the start across the chain's first vertex.
TEST_F(Offset, LoopsOfAnInwardFoldAreCut) {
    const TJwwEntArc a = Arc(0, 0, 100, 0, 360, 0.5, 0);
    ASSERT_FALSE(Plain(a, -30, 72, true));
    const auto chain = ChainOf(a, -30, 72);
    EXPECT_EQ(CrossingPairs(chain, true), 0);
    EXPECT_LT(chain.size(), 73u);
    EXPECT_GT(chain.size(), 50u);
    EXPECT_DOUBLE_EQ(chain.front().x, chain.back().x);
    EXPECT_DOUBLE_EQ(chain.front().y, chain.back().y);
    // Symmetric about both axes, as the trimmed offset is.
    double left = 0, right = 0;
    for (const Pt& p : chain) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_NEAR(left, -right, 1e-6);
}

// `ci 0 0 100 0 180 1e-9 0` at d 5: the last vertex, on the chord beyond
// the arc that turns straight back, lay 109 million from the arc. The chain
// now ends on its last moved chord's end, (-100, 5).
TEST_F(Offset, AnOpenChainEndsWithoutASpike) {
    const auto chain = ChainOf(Arc(0, 0, 100, 0, 180, 1e-9, 0), 5, 72);
    ASSERT_GT(chain.size(), 2u);
    for (const Pt& p : chain) {
        EXPECT_LE(std::fabs(p.x), 100 + 1e-6) << p.x << " " << p.y;
        EXPECT_NEAR(p.y, 5, 1e-6) << p.x << " " << p.y;
    }
    EXPECT_NEAR(chain.back().x, -100, 1e-6);
}

// Escape in the middle of a folded chain: the steps walked so far are cut
// and sent, as an open chain; the polls are those of the steps.
TEST_F(Offset, EscapeDuringAFoldedChainSendsWhatWasWalkedCut) {
    // 60 steps: past the whole loop at the far end of the major axis.
    varulo::platform::headless::HoldEscapeFromPoll(60);
    bool abort = false;
    OffsetArc(jg, Arc(0, 0, 100, 0, 360, 0.2, 0), -15, false, true, 72, abort);
    EXPECT_TRUE(abort);
    EXPECT_EQ(varulo::platform::headless::EscapePolls(), 61);
    const auto chain = Chain(Out());
    ASSERT_GT(chain.size(), 30u);
    EXPECT_LT(chain.size(), 60u);
    EXPECT_EQ(CrossingPairs(chain, false), 0);
}

// Chords so flat that their slopes differ by less than the tolerance still
// meet: every vertex is drawn, at the distance from the ellipse, and no
// point is carried over from the arc drawn before.
TEST_F(Offset, NearlyParallelChordsStillMeetAtEveryVertex) {
    bool abort = false;
    OffsetArc(jg, Arc(500, 500, 100, 0, 90, 0.5, 0), 5, false, true, 6, abort);
    jg.StopJwwGaibu();
    const TJwwEntArc flat = Arc(0, 0, 100, 10, 50, 1e-13, 0);
    const auto chain = ChainOf(flat, 5, 4);
    ASSERT_EQ(chain.size(), 5u);
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_NEAR(chain[i].x, On(flat, 10 + 10.0 * i).x, 1e-9) << i;
        EXPECT_NEAR(chain[i].y, 5, 1e-9) << i;
    }
}

struct EscapeCase {
    const char* what;
    double ea;
    long long escapeFrom;  // poll from which Escape is held; -1 never
    bool abortBefore;
    size_t lines;
    bool aborted;
};

TEST_F(Offset, EscapeStopsTheChainAndKeepsWhatWasDrawn) {
    // An open chain stopped after k steps is the chain of its first k
    // chords: k lines, the last one ending on the end of the k-th chord.
    const EscapeCase cases[] = {
        {"open, never", 90, -1, false, 6, false},
        {"open, before the first step", 90, 0, false, 0, true},
        {"open, after one step", 90, 1, false, 1, true},
        {"open, after three steps", 90, 3, false, 3, true},
        {"open, at the last step", 90, 5, false, 5, true},
        {"open, already aborted", 90, -1, true, 0, true},
        {"closed, never", 360, -1, false, 6, false},
        {"closed, after one step", 360, 1, false, 0, true},
        {"closed, after three steps", 360, 3, false, 2, true},
    };
    const TJwwEntArc base = Arc(0, 0, 100, 0, 90, 0.5, 0);
    const std::vector<Command> whole = [&] {
        bool abort = false;
        OffsetArc(jg, base, 5, false, true, 6, abort);
        return Out();
    }();
    for (const EscapeCase& k : cases) {
        SCOPED_TRACE(k.what);
        varulo::platform::headless::Reset();
        varulo::platform::headless::HoldEscapeFromPoll(k.escapeFrom);
        jg.StopJwwGaibu();
        TJwwEntArc a = base;
        a.ea = k.ea;
        bool abort = k.abortBefore;
        OffsetArc(jg, a, 5, false, true, 6, abort);
        EXPECT_EQ(abort, k.aborted);
        const auto out = Out();
        ASSERT_EQ(out.size(), k.lines);
        if (k.ea != 90 || !k.aborted || k.lines == 0) continue;
        // The lines before the last are those of the whole chain; the last
        // one ends on the end of the last chord drawn.
        for (size_t i = 0; i + 1 < out.size(); ++i) EXPECT_EQ(out[i].v, whole[i].v) << i;
        const long long steps = k.escapeFrom;
        const Pt p0 = On(a, 15.0 * (steps - 1)), p1 = On(a, 15.0 * steps);
        const Pt end = MovedAcross(p0, p1, p1, 5);
        EXPECT_NEAR(out.back().v[2], end.x, 1e-9);
        EXPECT_NEAR(out.back().v[3], end.y, 1e-9);
    }
}

}  // namespace
