// The deviations of the scaled curve and of the chain of lines from the
// exact offset, and the division count that a tolerance needs.
#include "host/accuracy/accuracy_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/accuracy/drawn_offset.h"
#include "host/accuracy/true_offset.h"

namespace {

// Steps of t along a curve where a measure starts from it.
constexpr int32_t kCurveSteps = 20000;
// Steps of t of the chords among which the nearest point of a curve is
// looked for: so fine that few points need a refinement on the curve.
constexpr int32_t kChordSteps = 100000;
// Samples of the exact offset per chord of a chain: the farthest point
// between two vertices is found among them, then refined.
constexpr int32_t kPerChord = 16;

// The exact offset with what finds distances to it.
struct TExact {
    TTrueOffset offset;
    TNearest nearest;

    explicit TExact(TTrueOffset o)
        : offset(std::move(o)), nearest(offset.Track(), offset.Samples(kChordSteps)) {}
};

// Both ways: from the exact offset to what is drawn, and back.
double Deviation(const TDrawnOffset& drawn, const TExact& exact, int32_t steps) {
    const TNearest toDrawn(drawn.track, drawn.Samples(kChordSteps, 1));
    const double out = Farthest(exact.offset.Track(), exact.offset.Samples(steps), toDrawn);
    const double back = Farthest(drawn.track, drawn.Samples(kCurveSteps), exact.nearest);
    return std::max(out, back);
}

// Infinite when the chain has no lines at all.
double ChainDeviation(const TJwwEntArc& a, double d, int32_t n, const TExact& exact) {
    const TDrawnOffset chain = DrawnOffset(a, d, true, n);
    if (chain.track.pieces.empty()) return std::numeric_limits<double>::infinity();
    return Deviation(chain, exact, std::max(kCurveSteps, kPerChord * n));
}

TDivisions Needed(const TJwwEntArc& a, double d, double tolerance, const TExact& exact) {
    return SearchDivisions([&](int32_t n) { return ChainDeviation(a, d, n, exact) <= tolerance; });
}

}  // namespace

TAccuracy MeasureCircle(const TJwwEntCircle& c, double d) {
    TAccuracy r;
    const TDrawnOffset drawn = DrawnOffset(c, d);
    r.drawn = !drawn.track.pieces.empty();
    if (!r.drawn) return r;
    const TExact exact(TrueOffset(CurveOf(c), d));
    r.scaled = r.lines = Deviation(drawn, exact, kCurveSteps);
    return r;
}

TAccuracy MeasureArc(const TJwwEntArc& a, double d, int32_t divisions, double tolerance) {
    TAccuracy r;
    const TDrawnOffset scaled = DrawnOffset(a, d, false, divisions);
    r.drawn = !scaled.track.pieces.empty();
    if (!r.drawn) return r;
    const TDrawnOffset lines = DrawnOffset(a, d, true, divisions);
    r.divided = lines.lines;
    const TExact exact(TrueOffset(CurveOf(a), d));
    r.folds = exact.offset.folds;
    r.scaled = Deviation(scaled, exact, kCurveSteps);
    if (!r.divided) {
        r.lines = r.scaled;
        return r;
    }
    r.lines = ChainDeviation(a, d, divisions, exact);
    r.needed = Needed(a, d, tolerance, exact);
    return r;
}
