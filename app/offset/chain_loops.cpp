// Loops of a chain of lines, cut out.
//
// The rule, which makes nested and overlapping loops come out the same way
// every time: the lines are taken in order; each line still kept is joined
// to the farthest line ahead of it (at most half a turn ahead, or passing
// the chain's end, for a closed chain its first point and for an open one
// its gap) that crosses what is left of it, and the lines between the two
// are dropped. No kept line then crosses another: a line that crossed one
// beyond the join would have been joined to that one.
#include "app/offset/chain_loops.h"

#include <algorithm>

#include "app/offset/chain_crossings.h"

namespace {

constexpr double kHalfTurn = 180;
constexpr double kTurn = 360;

// How far ahead of line i line j lies along the curve, in degrees; ahead of
// the last line come the first ones again, past a closed chain's first
// point or across the gap between an open chain's ends.
double Ahead(const TChain& c, int32_t i, int32_t j) {
    const double f = c.at[j] - c.at[i];
    return j < i ? f + kTurn : f;
}

struct TPartner {
    int32_t line;
    double ahead;
};

// For each line, the lines ahead of it that it crosses, the farthest first.
// Of two lines i < j that cross, j is ahead of i when the lines between them
// span at most half a turn; otherwise i is ahead of j, the other way round.
std::vector<std::vector<TPartner>> Partners(const TChain& c) {
    std::vector<std::vector<TPartner>> p(c.at.size());
    for (const auto& [i, j] : CrossingLines(c)) {
        if (Ahead(c, i, j) <= kHalfTurn)
            p[i].push_back({j, Ahead(c, i, j)});
        else
            p[j].push_back({i, Ahead(c, j, i)});
    }
    for (auto& list : p)
        std::sort(list.begin(), list.end(), [](const TPartner& a, const TPartner& b) {
            return a.ahead > b.ahead || (a.ahead == b.ahead && a.line > b.line);
        });
    return p;
}

// Where line i, which is joined to line j ahead of it, meets j: along i, by
// the sides on which i's ends lie of j. Both lines are taken as walked,
// before any cut, so that the point does not depend on the order of cuts
// (a cut line lies on the same line).
TChainPt Meeting(const TChain& c, int32_t i, int32_t j) {
    const TChainPt a0 = c.pts[i], a1 = c.pts[i + 1], b0 = c.pts[j], b1 = c.pts[j + 1];
    const double s0 = (b1.x - b0.x) * (a0.y - b0.y) - (b1.y - b0.y) * (a0.x - b0.x);
    const double s1 = (b1.x - b0.x) * (a1.y - b0.y) - (b1.y - b0.y) * (a1.x - b0.x);
    const double t = s0 / (s0 - s1);
    return {a0.x + t * (a1.x - a0.x), a0.y + t * (a1.y - a0.y)};
}

struct TCutting {
    std::vector<TChainLine> lines;
    std::vector<bool> kept;
};

// Drops the lines strictly between i and j, going ahead from i.
void DropBetween(TCutting& w, int32_t i, int32_t j) {
    const int32_t m = static_cast<int32_t>(w.lines.size());
    for (int32_t k = (i + 1) % m; k != j; k = (k + 1) % m) w.kept[k] = false;
}

// Joins line i to the farthest partner that still crosses what is left of
// it, if any.
void CutAt(const TChain& c, const std::vector<TPartner>& partners, TCutting& w, int32_t i) {
    for (const TPartner& p : partners) {
        const int32_t j = p.line;
        if (!w.kept[j]) continue;
        const TChainLine& a = w.lines[i];
        const TChainLine& b = w.lines[j];
        if (!SegmentsCross(a.from, a.to, b.from, b.to)) continue;
        const TChainPt x = Meeting(c, i, j);
        DropBetween(w, i, j);
        w.lines[i].to = x;
        w.lines[j].from = x;
        return;
    }
}

}  // namespace

std::vector<TChainLine> CutLoops(const TChain& c) {
    const int32_t m = static_cast<int32_t>(c.at.size());
    TCutting w;
    w.lines.reserve(c.at.size());
    for (int32_t k = 0; k < m; ++k) w.lines.push_back({c.pts[k], c.pts[k + 1], k});
    w.kept.assign(c.at.size(), true);
    const std::vector<std::vector<TPartner>> partners = Partners(c);
    for (int32_t i = 0; i < m; ++i)
        if (w.kept[i] && !partners[i].empty()) CutAt(c, partners[i], w, i);
    std::vector<TChainLine> out;
    out.reserve(c.at.size());
    for (int32_t k = 0; k < m; ++k)
        if (w.kept[k]) out.push_back(w.lines[k]);
    return out;
}
