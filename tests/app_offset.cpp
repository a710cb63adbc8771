// The offset geometry, read back from the commands that it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/offset.h"
#include "common/MyFunc.h"
#include "platform/headless/headless.h"

namespace {

struct Pt {
    double x, y;
};

// One written command: its keyword ("" for a bare line) and its numbers.
struct Command {
    std::u16string keyword;
    std::vector<double> v;
};

std::vector<Command> Commands(const TJGdata& jg) {
    std::vector<Command> out;
    for (int i = 0; i < jg.t_MemN; ++i) {
        std::u16string_view line = jg.t_Mem[i];
        Command c;
        size_t start = 0;
        while (start <= line.size()) {
            size_t end = line.find(u' ', start);
            if (end == std::u16string_view::npos) end = line.size();
            std::u16string_view field = line.substr(start, end - start);
            if (start == 0 && !field.empty() && (field[0] < u'0' || field[0] > u'9') &&
                field[0] != u'-' && field[0] != u'.')
                c.keyword = field;
            else
                c.v.push_back(StrToFloatN(field));
            start = end + 1;
        }
        out.push_back(c);
    }
    return out;
}

// The bare lines of the output as a chain of points: every line's start,
// then the last line's end.
std::vector<Pt> Chain(const std::vector<Command>& cmds) {
    std::vector<Pt> pts;
    for (const Command& c : cmds) {
        EXPECT_EQ(c.keyword, u"");
        EXPECT_EQ(c.v.size(), 4u);
        if (c.v.size() != 4) return pts;
        if (!pts.empty()) {
            EXPECT_NEAR(pts.back().x, c.v[0], 1e-9) << "lines are not joined";
            EXPECT_NEAR(pts.back().y, c.v[1], 1e-9) << "lines are not joined";
            pts.back() = {c.v[0], c.v[1]};
        } else {
            pts.push_back({c.v[0], c.v[1]});
        }
        pts.push_back({c.v[2], c.v[3]});
    }
    return pts;
}

TJwwEntArc Arc(double cx, double cy, double cr, double sa, double ea, double he, double ka) {
    TJwwEntArc a;
    a.cx = cx;
    a.cy = cy;
    a.cr = cr;
    a.sa = sa;
    a.ea = ea;
    a.he = he;
    a.ka = ka;
    return a;
}

Pt On(const TJwwEntArc& a, double t) {
    Pt p;
    EllipsePtDeg(a.cx, a.cy, a.cr, a.he, a.ka, t, p.x, p.y);
    return p;
}

// Signed distance of p from the line a->b, positive on its left.
double SideDistance(Pt a, Pt b, Pt p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return (dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

// p moved across the chord a->b to its right by d.
Pt MovedAcross(Pt a, Pt b, Pt p, double d) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return {p.x + dy / len * d, p.y - dx / len * d};
}

class Offset : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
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

TEST_F(Offset, QuarterEllipseInSixStepsGivesSevenLines) {
    ExpectChain(ChainOf(Arc(0, 0, 100, 0, 90, 0.5, 0), 5, 6),
                {{104.8352, 1.2731},
                 {101.1468, 15.2811},
                 {89.9685, 28.7745},
                 {72.9964, 39.8337},
                 {51.4118, 48.1150},
                 {26.5564, 53.2627},
                 {0.0000, 55.0108},
                 {0.3284, 54.9892}});
}

TEST_F(Offset, FullEllipseInFourStepsIsAClosedRhombus) {
    ExpectChain(ChainOf(Arc(0, 0, 100, 0, 360, 0.5, 0), 5, 4),
                {{0, 55.5902}, {-111.1803, 0}, {0, -55.5902}, {111.1803, 0}, {0, 55.5902}});
}

TEST_F(Offset, FullCircleOptionDividesTheWholeEllipseFromParameterZero) {
    const auto chain = ChainOf(Arc(0, 0, 100, 30, 60, 0.5, 0), 5, 4, true);
    ExpectChain(chain,
                {{0, 55.5902}, {-111.1803, 0}, {0, -55.5902}, {111.1803, 0}, {0, 55.5902}});
}

TEST_F(Offset, InwardChainHasAsManyLinesAndLiesInside) {
    const auto chain = ChainOf(Arc(0, 0, 100, 0, 90, 0.5, 0), -5, 6);
    ASSERT_EQ(chain.size(), 8u);
    for (const Pt& p : chain)
        EXPECT_LT(p.x * p.x / 1e4 + p.y * p.y / 2500, 1) << p.x << " " << p.y;
}

TEST_F(Offset, ArcThroughParameterZeroSweepsTheShortWay) {
    const TJwwEntArc a = Arc(0, 0, 100, 300, 60, 0.5, 0);
    const auto chain = ChainOf(a, 5, 4);
    ASSERT_EQ(chain.size(), 6u);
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
    EXPECT_NEAR(chain.front().x, chain.back().x, 1e-9);
    EXPECT_NEAR(chain.front().y, chain.back().y, 1e-9);
}

// Every vertex lies at the distance from both chords that meet there, the
// open ends at the distance from their chord right across from the arc's
// end points, and the count is n + 1 lines (open) or n (closed).
TEST_F(Offset, EveryVertexLiesAtTheDistanceFromItsTwoChords) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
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
        const auto chain = ChainOf(a, d, n);
        ASSERT_EQ(chain.size(), static_cast<size_t>(closed ? n + 1 : n + 2));
        const double delta = sweep / n, tol = 1e-10 * (cr * (1 + he) + 1000);
        auto chord = [&](int k) {  // the k-th chord, k from 1
            return std::pair{On(a, sa + (k - 1) * delta), On(a, sa + k * delta)};
        };
        // Vertex X_k of chords k and k + 1; in an open chain it is point k.
        for (int k = 1; k <= n; ++k) {
            const Pt x = closed ? chain[k - 1] : chain[k];
            const auto [a0, a1] = chord(k);
            const auto [b0, b1] = chord(k + 1);
            ASSERT_NEAR(SideDistance(a0, a1, x), -d, tol) << "vertex " << k;
            ASSERT_NEAR(SideDistance(b0, b1, x), -d, tol) << "vertex " << k;
        }
        if (closed) {
            EXPECT_NEAR(chain.front().x, chain.back().x, tol);
            EXPECT_NEAR(chain.front().y, chain.back().y, tol);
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
    }
}

// At the first step, chords too flat to intersect: the chain starts from
// this arc's own moved chord, not from the last vertex of the arc before.
TEST_F(Offset, ParallelFirstChordsStartFromTheMovedChord) {
    bool abort = false;
    OffsetArc(jg, Arc(500, 500, 100, 0, 90, 0.5, 0), 5, false, true, 6, abort);
    jg.StopJwwGaibu();
    const TJwwEntArc flat = Arc(0, 0, 100, 10, 50, 1e-13, 0);
    const auto chain = ChainOf(flat, 5, 4);
    ASSERT_EQ(chain.size(), 3u);
    const Pt first = On(flat, 20), last = On(flat, 50);
    const double xs[] = {On(flat, 10).x, first.x, last.x};
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_NEAR(chain[i].x, xs[i], 1e-9) << i;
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
    const EscapeCase cases[] = {
        {"open, never", 90, -1, false, 7, false},
        {"open, before the first step", 90, 0, false, 0, true},
        {"open, after one step", 90, 1, false, 2, true},
        {"open, after three steps", 90, 3, false, 4, true},
        {"open, at the last step", 90, 5, false, 6, true},
        {"open, already aborted", 90, -1, true, 0, true},
        {"closed, never", 360, -1, false, 6, false},
        {"closed, after one step", 360, 1, false, 0, true},
        {"closed, after three steps", 360, 3, false, 2, true},
    };
    const TJwwEntArc base = Arc(0, 0, 100, 0, 90, 0.5, 0);
    for (const EscapeCase& k : cases) {
        SCOPED_TRACE(k.what);
        platform::headless::Reset();
        platform::headless::HoldEscapeFromPoll(k.escapeFrom);
        jg.StopJwwGaibu();
        TJwwEntArc a = base;
        a.ea = k.ea;
        bool abort = k.abortBefore;
        OffsetArc(jg, a, 5, false, true, 6, abort);
        EXPECT_EQ(abort, k.aborted);
        const auto out = Out();
        ASSERT_EQ(out.size(), k.lines);
        if (k.ea != 90 || !k.aborted || k.lines == 0) continue;
        // The open chain still ends on the end of the last chord drawn.
        const long long steps = k.escapeFrom;
        const Pt p0 = On(a, 15.0 * (steps - 1)), p1 = On(a, 15.0 * steps);
        const Pt end = MovedAcross(p0, p1, p1, 5);
        EXPECT_NEAR(out.back().v[2], end.x, 1e-9);
        EXPECT_NEAR(out.back().v[3], end.y, 1e-9);
    }
}

}  // namespace
