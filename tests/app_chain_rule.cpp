// The rule of the chain as docs/ACCURACY.md writes it ("The chain,
// precisely"), drawn again here from that page alone, with every crossing
// found pair by pair: it writes what the command writes, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "common/detmath.h"
#include "platform/headless/headless.h"

using varulo::DetCos;
using varulo::DetSin;

namespace {

struct P {
    double x, y;
};

// A point of the curve in the ellipse's own frame, before the turn by ka and the shift to the
// centre. The cosine and sine are kept beside it because Normal works from them, not from the
// points.
struct Station {
    double c, s;
    P p;
};

// The two moved chords at one station: the chord before it stops at end, the one after it begins
// at start, and x is where both meet. When sharp is set, the chain runs end to start as a bevel
// and x is not used.
struct Corner {
    P end, start, x;
    bool sharp;
};

// A line of the chain: its ends and where it lies along the curve.
struct Line {
    P from, to;
    // Degrees from the start of the curve: a chord counts at its middle, a bevel at its station.
    // With delta_ 90, chord 1 is at 45, the bevel after it at 90 and chord 2 at 135.
    double at;
    bool back;
};

class Rule {
public:
    Rule(const TJwwEntArc& arc, double s, double e, double d, int32_t n)
        : a_(arc), s_(s), d_(d), n_(n) {
        double sweep = NormDeg(e - s);
        // A sweep that comes out as nothing means the whole turn, so it must become 360 before
        // delta_ is worked out.
        closed_ = std::fabs(sweep) <= 1e-10;
        if (closed_) sweep = 360;
        delta_ = sweep / n;
        b_ = a_.cr * a_.he;
        // A negative he mirrors the curve, so the sign of d that leads inward flips with it. With
        // he 0 neither side is inward, and nothing is cut.
        inward_ = (a_.he > 0 && d < 0) || (a_.he < 0 && d > 0);
    }

    // 6. and 7.: the points of the chain, in the frame, with its lines.
    std::vector<Line> Lines() const {
        std::vector<Line> lines;
        P at{};
        auto lineTo = [&](P q, int32_t chord, bool bevel) {
            const P n = Normal(chord > n_ ? 1 : chord);
            // (-n.y, n.x) is the chord's own direction, the normal turned back by a quarter. A
            // negative product means the moved line runs against its chord; a line of no length
            // gives 0 and is not back.
            const bool back = (q.x - at.x) * -n.y + (q.y - at.y) * n.x < 0;
            lines.push_back({at, q, bevel ? chord * delta_ : (chord - 0.5) * delta_, back});
            at = q;
        };
        auto cornerTo = [&](const Corner& k, int32_t chord) {
            if (!k.sharp) return lineTo(k.x, chord, false);
            lineTo(k.end, chord, false);
            lineTo(k.start, chord, true);
        };
        if (!closed_) {
            at = Moved(At(0).p, Normal(1));
            for (int32_t k = 1; k < n_; ++k) cornerTo(CornerAt(k), k);
            lineTo(Moved(At(n_).p, Normal(n_)), n_, false);
            return lines;
        }
        // A ring starts at corner 1, so chord 2 is walked first and chord 1 last, as number n_ +
        // 1. Its place then lies past 360: with n_ 4 the first line is at 135 and that last one at
        // 405. Ending on the same stored corner makes the ring close exactly.
        const Corner first = CornerAt(1);
        at = first.sharp ? first.start : first.x;
        for (int32_t k = 2; k <= n_; ++k) cornerTo(CornerAt(k), k);
        cornerTo(first, n_ + 1);
        return lines;
    }

    bool Inward() const { return inward_; }
    bool Closed() const { return closed_; }
    double Span() const { return closed_ ? 360 : n_ * delta_; }

private:
    // 1.
    Station At(int32_t k) const {
        // The last station of a ring is station 0 itself; the sine and cosine of an angle 360
        // degrees on could differ in the last bits and leave a gap.
        if (closed_ && k == n_) k = 0;
        const double t = s_ + k * delta_;
        const double r = t / 180 * std::numbers::pi;
        const double c = DetCos(r), s = DetSin(r);
        return {c, s, {a_.cr * c, b_ * s}};
    }
    // 3.
    P Normal(int32_t k) const {
        const Station p = At(k - 1), q = At(k);
        const double sigma = a_.cr < 0 ? -1 : 1;
        // The chord's direction comes from sums of sines and cosines, to which the differences of
        // its ends are proportional. No close values are subtracted, so a very short chord keeps
        // its digits. Only the sign of cr matters, since the length is divided out.
        double u = -sigma * (p.s + q.s), v = sigma * a_.he * (p.c + q.c);
        double len = std::sqrt(u * u + v * v);
        // Happens on a flat curve, he 0, when the two sines cancel: the chord has no length. The
        // normal is then taken along the x axis, with the sign of the cosines.
        if (len == 0) {
            u = 0;
            v = sigma * (p.c + q.c);
            len = std::fabs(v);
        }
        return {v / len, -u / len};
    }
    P Moved(P p, P n) const { return {p.x + d_ * n.x, p.y + d_ * n.y}; }
    // 5.
    Corner CornerAt(int32_t k) const {
        const P p = At(k).p, n = Normal(k), m = Normal(closed_ && k == n_ ? 1 : k + 1);
        const double c = n.x * m.x + n.y * m.y;
        // A cosine below -0.5 means the normals turn by more than 120 degrees. At that limit the
        // point x lies 2 * d from the station, so an outward corner never reaches farther than
        // that before it is bevelled.
        Corner r{Moved(p, n), Moved(p, m), {}, !inward_ && c < -0.5};
        const double f = d_ / (1 + c);
        // p + f * (n + m) lies d from both chords, as its product with either normal is f * (1 +
        // c). For opposite normals 1 + c is 0 and there is no such point, so the end of the first
        // chord serves.
        r.x = 1 + c <= 0 ? r.end : P{p.x + f * (n.x + m.x), p.y + f * (n.y + m.y)};
        return r;
    }

    TJwwEntArc a_;
    double s_, d_, delta_, b_;
    int32_t n_;
    bool closed_, inward_;
};

double O(P p, P q, P r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); }

// Zero is opposite to nothing, so lines that only touch do not cross.
bool Opposite(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// 11.
bool Cross(P a0, P a1, P b0, P b1) {
    return Opposite(O(a0, a1, b0), O(a0, a1, b1)) && Opposite(O(b0, b1, a0), O(b0, b1, a1));
}

struct Partner {
    int32_t line;
    double ahead;
};

// 12., with the crossings found pair by pair.
std::vector<Line> Cut(const std::vector<Line>& walked, bool closed) {
    const int32_t m = static_cast<int32_t>(walked.size());
    std::vector<std::vector<Partner>> partners(m);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = i + 2; j < m; ++j) {
            const Line &a = walked[i], &b = walked[j];
            // The first and last lines of a ring share the closing point, so they are neighbours
            // like i and i + 1.
            if (closed && i == 0 && j == m - 1) continue;
            if ((a.from.x == a.to.x && a.from.y == a.to.y) ||
                (b.from.x == b.to.x && b.from.y == b.to.y))
                continue;
            if (!Cross(a.from, a.to, b.from, b.to)) continue;
            // Each crossing is stored once, with the line from which the shorter way round sets
            // out. Lines at 30 and 240 are 210 apart, so the later one holds the earlier as
            // partner, 150 ahead; exactly 180 stays with the earlier line.
            const double f = b.at - a.at;
            if (f <= 180)
                partners[i].push_back({j, f});
            else
                partners[j].push_back({i, a.at - b.at + 360});
        }
    std::vector<Line> lines = walked;
    std::vector<bool> kept(m, true);
    for (int32_t i = 0; i < m; ++i) {
        if (!kept[i]) continue;
        // Farthest partner first: a line makes one cut at most, and the longest loop takes the
        // loops inside it along.
        std::sort(partners[i].begin(), partners[i].end(), [](Partner x, Partner y) {
            return x.ahead > y.ahead || (x.ahead == y.ahead && x.line > y.line);
        });
        for (const Partner& p : partners[i]) {
            const int32_t j = p.line;
            // An earlier cut may have removed the partner or shortened either line past this
            // crossing, so the test is repeated on the lines as they are now. The point itself is
            // still worked out from the walked lines, whose ends no cut has rounded.
            if (!kept[j] || !Cross(lines[i].from, lines[i].to, lines[j].from, lines[j].to)) continue;
            const P a0 = walked[i].from, a1 = walked[i].to, b0 = walked[j].from, b1 = walked[j].to;
            const double o0 = O(b0, b1, a0), o1 = O(b0, b1, a1), t = o0 / (o0 - o1);
            const P x{a0.x + t * (a1.x - a0.x), a0.y + t * (a1.y - a0.y)};
            // Runs past the end of the list when j lies before i. On an open chain that drops both
            // tails, and what is left begins and ends at x.
            for (int32_t k = (i + 1) % m; k != j; k = (k + 1) % m) kept[k] = false;
            lines[i].to = x;
            lines[j].from = x;
            break;
        }
    }
    std::vector<Line> out;
    for (int32_t k = 0; k < m; ++k)
        if (kept[k]) out.push_back(lines[k]);
    return out;
}

// 2. and 9.: placed and sent, points that the writer would drop passed over.
void Send(TJGdata& jg, const TJwwEntArc& a, const std::vector<Line>& lines) {
    if (lines.empty()) return;
    const double k = a.ka / 180 * std::numbers::pi, C = DetCos(k), S = DetSin(k);
    auto place = [&](P p) { return P{a.cx + (C * p.x - S * p.y), a.cy + (S * p.x + C * p.y)}; };
    P at = place(lines.front().from);
    for (const Line& l : lines) {
        const P q = place(l.to);
        // at stays where it is when a line is passed over, so the next one starts from the last
        // point written and the chain has no gap.
        if (std::fabs(at.x - q.x) < 1e-10 && std::fabs(at.y - q.y) < 1e-10) continue;
        jg.S_Line(at.x, at.y, q.x, q.y);
        at = q;
    }
}

void DrawByTheRule(TJGdata& jg, const TJwwEntArc& a, double d, int32_t n) {
    const Rule rule(a, a.sa, a.ea, d, n);
    const std::vector<Line> lines = rule.Lines();
    if (!rule.Inward()) return Send(jg, a, lines);
    // 10.
    const bool back = std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.back; });
    // Loops are looked for only if some line runs back, or if an open chain spans more than half a
    // turn, where its ends can cross each other.
    const bool search = back || (!rule.Closed() && rule.Span() > 180);
    Send(jg, a, search ? Cut(lines, rule.Closed()) : lines);
}

std::vector<std::u16string> Written(const TJGdata& jg) {
    std::vector<std::u16string> out;
    for (int i = 0; i < jg.t_MemN; ++i) out.emplace_back(jg.t_Mem[i]);
    return out;
}

TEST(ChainRule, TheWrittenRuleDrawsTheCommandsChainByteForByte) {
    varulo::platform::headless::Reset();
    std::mt19937 random(20250613);
    std::uniform_real_distribution<double> unit(0, 1);
    int drawn = 0, cut = 0;
    for (int trial = 0; trial < 400; ++trial) {
        TJwwEntArc a;
        const double far = trial % 5 == 0 ? 1e8 : 1e3;
        a.cx = far * (2 * unit(random) - 1);
        a.cy = far * (2 * unit(random) - 1);
        a.cr = (trial % 11 == 0 ? -1 : 1) * (1 + 499 * unit(random));
        a.he = trial % 3 == 0 ? std::pow(10.0, -11 + 11 * unit(random)) : 0.02 + 0.96 * unit(random);
        if (trial % 13 == 0) a.he = -a.he;
        // Stands after the change of sign, so zero wins on trials that are multiples of both 13
        // and 17, trial 0 among them.
        if (trial % 17 == 0) a.he = 0;
        a.ka = 360 * unit(random) - 180;
        a.sa = 720 * unit(random) - 360;
        const double sweeps[] = {360, 1 + 358 * unit(random), std::pow(10.0, -7 + 6 * unit(random)),
                                 300 + 59.9 * unit(random)};
        a.ea = a.sa + sweeps[trial % 4];
        const double b = std::fabs(a.cr * a.he), shortest = std::min(std::fabs(a.cr), b);
        // The distance is scaled to the shorter half axis: with cr 100 and he 0.3 it lies between
        // 0.6 and 60.6. The floor of 1e-3 keeps it from being zero on a flat curve.
        double d = (0.02 + 2 * unit(random)) * std::max(shortest, 1e-3);
        if (trial % 2) d = -d;
        if (a.he < 0) d = std::fabs(d) + b * 1.01;  // drawn only when it reaches past the axis
        // The cube favours short chains: n runs from 3 to 1002, but half of the draws give 128 or
        // less.
        const int32_t n = 3 + static_cast<int32_t>(std::pow(unit(random), 3) * 1000);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " ci " << a.cx << " " << a.cy << " "
                                        << a.cr << " " << a.sa << " " << a.ea << " " << a.he
                                        << " " << a.ka << ", d " << d << ", n " << n);
        if (OffsetVanishes(a.cr, a.he, d) || CountsAsCircular(a)) continue;
        TJGdata command, rule;
        command.S_Init();
        rule.S_Init();
        bool abort = false;
        OffsetArc(command, a, d, false, true, n, abort);
        DrawByTheRule(rule, a, d, n);
        ASSERT_EQ(Written(command), Written(rule));
        ++drawn;
        const Rule r(a, a.sa, a.ea, d, n);
        if (r.Inward() && command.t_MemN < static_cast<int>(r.Lines().size())) ++cut;
    }
    // Enough chains of every kind stay tested, loops cut among them.
    EXPECT_GT(drawn, 250);
    EXPECT_GT(cut, 10);
}

}  // namespace
