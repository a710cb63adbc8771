// The deviations of the scaled curve and of the chain of lines from the
// exact offset, and the division count that a tolerance needs.
#include "host/accuracy/accuracy_measure.h"

#include <algorithm>
#include <cmath>

#include "host/accuracy/drawn_offset.h"
#include "host/accuracy/true_offset.h"

namespace {

// Steps along a curve that is drawn as a curve.
constexpr int32_t kCurveSamples = 20000;
// Points of the exact offset per chord of a chain: the farthest point
// between two vertices is found to a fraction of its distance.
constexpr int32_t kPerChord = 16;
constexpr int32_t kExactSamples = kPerChord * kMostDivisions;

// The exact offset with what finds distances to it.
struct TExact {
    TTrueOffset offset;
    TNearest nearest;

    explicit TExact(TTrueOffset o) : offset(std::move(o)), nearest(offset.curve) {}
};

// The exact offset's points, every `every`-th with the last.
std::vector<TChainPt> EveryOf(const std::vector<TChainPt>& pts, size_t every) {
    std::vector<TChainPt> out;
    for (size_t i = 0; i < pts.size(); i += every) out.push_back(pts[i]);
    if (!pts.empty() && (pts.size() - 1) % every != 0) out.push_back(pts.back());
    return out;
}

// Both ways: from the exact offset to what is drawn, and back.
double Deviation(const TDrawnOffset& drawn, const TExact& exact, size_t every) {
    const std::vector<TChainPt> from = EveryOf(exact.offset.points, every);
    const TNearest toDrawn(drawn.curve);
    return std::max(toDrawn.Farthest(from), exact.nearest.Farthest(drawn.points));
}

double ChainDeviation(const TJwwEntArc& a, double d, int32_t n, const TExact& exact) {
    const size_t every = std::max<size_t>(1, kExactSamples / (static_cast<size_t>(kPerChord) * n));
    return Deviation(DrawnOffset(a, d, true, n, kCurveSamples), exact, every);
}

// The error falls about as 1/n^2 (as 1/n at an open arc's ends): a
// bisection finds the fewest divisions within the tolerance.
int32_t Needed(const TJwwEntArc& a, double d, double tolerance, const TExact& exact) {
    auto within = [&](int32_t n) { return ChainDeviation(a, d, n, exact) <= tolerance; };
    if (!within(kMostDivisions)) return 0;
    if (within(kFewestDivisions)) return kFewestDivisions;
    int32_t lo = kFewestDivisions, hi = kMostDivisions;  // lo is not within, hi is
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        (within(mid) ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace

TAccuracy MeasureCircle(const TJwwEntCircle& c, double d) {
    TAccuracy r;
    const TDrawnOffset drawn = DrawnOffset(c, d, kCurveSamples);
    r.drawn = !drawn.curve.segments.empty();
    if (!r.drawn) return r;
    const TExact exact(TrueOffset(CurveOf(c), d, kCurveSamples));
    r.scaled = r.lines = Deviation(drawn, exact, 1);
    return r;
}

TAccuracy MeasureArc(const TJwwEntArc& a, double d, int32_t divisions, double tolerance) {
    TAccuracy r;
    const TDrawnOffset scaled = DrawnOffset(a, d, false, divisions, kCurveSamples);
    r.drawn = !scaled.curve.segments.empty();
    if (!r.drawn) return r;
    const TDrawnOffset lines = DrawnOffset(a, d, true, divisions, kCurveSamples);
    r.divided = lines.lines;
    const TExact exact(TrueOffset(CurveOf(a), d, r.divided ? kExactSamples : kCurveSamples));
    r.folds = exact.offset.folds;
    r.scaled = Deviation(scaled, exact, r.divided ? kExactSamples / kCurveSamples : 1);
    if (!r.divided) {
        r.lines = r.scaled;
        return r;
    }
    r.lines = ChainDeviation(a, d, divisions, exact);
    r.needed = Needed(a, d, tolerance, exact);
    return r;
}
