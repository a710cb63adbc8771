// The crossing lines of a chain, by a sort and sweep.
#include "app/offset/chain_crossings.h"

#include <algorithm>

namespace {

double Orient(TChainPt a, TChainPt b, TChainPt c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool Opposite(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// A line's extent along the sweep (lo, hi) and across it (lo2, hi2).
struct TExtent {
    double lo, hi, lo2, hi2;
    int32_t line;
};

TExtent ExtentOf(TChainPt p, TChainPt q, bool alongX, int32_t line) {
    const double u1 = alongX ? p.x : p.y, u2 = alongX ? q.x : q.y;
    const double v1 = alongX ? p.y : p.x, v2 = alongX ? q.y : q.x;
    return {std::min(u1, u2), std::max(u1, u2), std::min(v1, v2), std::max(v1, v2), line};
}

// Sweeping along the longer side keeps the lines that share a stretch of
// the sweep few, even for a very flat curve lying along an axis.
bool LongerAlongX(const std::vector<TChainPt>& pts) {
    auto [x1, x2] = std::minmax_element(pts.begin(), pts.end(),
                                        [](TChainPt a, TChainPt b) { return a.x < b.x; });
    auto [y1, y2] = std::minmax_element(pts.begin(), pts.end(),
                                        [](TChainPt a, TChainPt b) { return a.y < b.y; });
    return x2->x - x1->x >= y2->y - y1->y;
}

// Ordered by where they start along the sweep. A chain follows a curve, so
// its extents come in long runs that are already in order one way or the
// other: the runs are turned forwards and merged, which costs far less than
// sorting them afresh. A line of no length has no interior to cross.
std::vector<TExtent> SortedExtents(const TChain& c) {
    const bool alongX = LongerAlongX(c.pts);
    std::vector<TExtent> e;
    e.reserve(c.at.size());
    for (int32_t k = 0; k < static_cast<int32_t>(c.at.size()); ++k) {
        const TChainPt p = c.pts[k], q = c.pts[k + 1];
        if (p.x != q.x || p.y != q.y) e.push_back(ExtentOf(p, q, alongX, k));
    }
    const auto at = [&](size_t i) { return e.begin() + static_cast<std::ptrdiff_t>(i); };
    std::vector<size_t> starts;
    for (size_t i = 0, j = 0; i < e.size(); i = j) {
        j = i + 1;
        const bool down = j < e.size() && e[j].lo < e[i].lo;
        while (j < e.size() && (down ? e[j].lo <= e[j - 1].lo : e[j].lo >= e[j - 1].lo)) ++j;
        if (down) std::reverse(at(i), at(j));
        starts.push_back(i);
    }
    starts.push_back(e.size());
    const auto byStart = [](const TExtent& a, const TExtent& b) { return a.lo < b.lo; };
    while (starts.size() > 2) {
        std::vector<size_t> merged{starts[0]};
        for (size_t r = 0; r + 1 < starts.size(); r += 2) {
            const size_t end = r + 2 < starts.size() ? starts[r + 2] : starts[r + 1];
            std::inplace_merge(at(starts[r]), at(starts[r + 1]), at(end), byStart);
            merged.push_back(end);
        }
        starts = std::move(merged);
    }
    return e;
}

bool Neighbours(const TChain& c, int32_t i, int32_t j) {
    const int32_t last = static_cast<int32_t>(c.at.size()) - 1;
    return j == i + 1 || (c.closed && i == 0 && j == last);
}

}  // namespace

bool SegmentsCross(TChainPt a0, TChainPt a1, TChainPt b0, TChainPt b1) {
    return Opposite(Orient(a0, a1, b0), Orient(a0, a1, b1)) &&
           Opposite(Orient(b0, b1, a0), Orient(b0, b1, a1));
}

std::vector<std::pair<int32_t, int32_t>> CrossingLines(const TChain& c) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    if (c.at.size() < 3) return pairs;
    const std::vector<TExtent> e = SortedExtents(c);
    for (size_t a = 0; a < e.size(); ++a) {
        for (size_t b = a + 1; b < e.size() && e[b].lo <= e[a].hi; ++b) {
            if (e[b].lo2 > e[a].hi2 || e[b].hi2 < e[a].lo2) continue;
            const int32_t i = std::min(e[a].line, e[b].line), j = std::max(e[a].line, e[b].line);
            if (Neighbours(c, i, j)) continue;
            if (SegmentsCross(c.pts[i], c.pts[i + 1], c.pts[j], c.pts[j + 1]))
                pairs.emplace_back(i, j);
        }
    }
    return pairs;
}
