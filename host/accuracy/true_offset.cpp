// The exact offset of a record's curve, its folds trimmed at their exact
// corners.
#include "host/accuracy/true_offset.h"

#include <cmath>

#include "app/offset/chain_loops.h"

namespace {

// Samples of the offset that the loop cut runs on: fine enough that every
// loop of a fold that matters is found; its corners are then made exact.
constexpr int32_t kCutSteps = 20000;
// Each refinement of a corner crosses chords of an eighth of the stretch
// before, down to a stretch far below what the result shows.
constexpr double kShrink = 8;
constexpr double kFinestStretch = 1e-9;  // degrees
constexpr int kMostRefinements = 24;

TChain SampledChain(const TCurve& c, double d, const std::vector<double>& t) {
    TChain chain;
    chain.closed = c.span == 360;
    for (double u : t) chain.pts.push_back(OffsetPoint(c, d, u));
    for (size_t k = 0; k + 1 < t.size(); ++k) chain.at.push_back((t[k] + t[k + 1]) / 2 - c.sa);
    return chain;
}

double Cross(TChainPt a, TChainPt b) { return a.x * b.y - a.y * b.x; }
TChainPt Minus(TChainPt a, TChainPt b) { return {a.x - b.x, a.y - b.y}; }

// How far along a-b the point x lies, from 0 at a to 1 at b.
double Along(TChainPt a, TChainPt b, TChainPt x) {
    const TChainPt ab = Minus(b, a), ax = Minus(x, a);
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    return len2 > 0 ? (ax.x * ab.x + ax.y * ab.y) / len2 : 0;
}

struct TStretch {
    double mid, half;  // parameters, degrees
};

// Where the offset crosses itself, from the stretches round where the
// chords of two sample steps cross: the chords of ever shorter stretches
// are crossed again, each time far closer to the curve.
void RefineCorner(const TCurve& c, double d, TStretch& p, TStretch& q) {
    for (int k = 0; k < kMostRefinements && (p.half > kFinestStretch || q.half > kFinestStretch);
         ++k) {
        p.half /= kShrink;
        q.half /= kShrink;
        const TChainPt p0 = OffsetPoint(c, d, p.mid - p.half),
                       p1 = OffsetPoint(c, d, p.mid + p.half);
        const TChainPt q0 = OffsetPoint(c, d, q.mid - q.half),
                       q1 = OffsetPoint(c, d, q.mid + q.half);
        const TChainPt u = Minus(p1, p0), v = Minus(q1, q0), w = Minus(q0, p0);
        const double den = Cross(u, v);
        if (den == 0) return;
        const double s = Cross(w, v) / den, r = Cross(w, u) / den;
        // Far outside the two stretches the chords no longer stand for the
        // curve: what was found stays.
        if (!(std::fabs(s - 0.5) < kShrink && std::fabs(r - 0.5) < kShrink)) return;
        p.mid += (2 * s - 1) * p.half;
        q.mid += (2 * r - 1) * q.half;
    }
}

bool Same(TChainPt a, TChainPt b) { return a.x == b.x && a.y == b.y; }

// The parameters where each kept line begins and ends, and whether it ends
// at a cut: there a line ends before its sample does, at a corner with the
// next kept line (with the first, for the last line of a closed chain).
struct TKeptSpans {
    std::vector<double> from, to;
    std::vector<bool> cut;
};

// Where along the sample step i the point x lies, as a stretch round it.
TStretch StretchAt(const std::vector<double>& t, const TChain& chain, size_t i, TChainPt x) {
    const double step = t[i + 1] - t[i];
    return {t[i] + Along(chain.pts[i], chain.pts[i + 1], x) * step, step / 2};
}

TKeptSpans KeptSpans(const TCurve& c, double d, const std::vector<double>& t, const TChain& chain,
                     const std::vector<TChainLine>& kept) {
    const size_t m = kept.size();
    TKeptSpans s{std::vector<double>(m), std::vector<double>(m), std::vector<bool>(m, false)};
    for (size_t k = 0; k < m; ++k) {
        s.from[k] = t[static_cast<size_t>(kept[k].line)];
        s.to[k] = t[static_cast<size_t>(kept[k].line) + 1];
    }
    for (size_t k = 0; k < m; ++k) {
        const size_t i = static_cast<size_t>(kept[k].line);
        if (Same(kept[k].to, chain.pts[i + 1])) continue;
        const size_t next = (k + 1) % m;
        TStretch p = StretchAt(t, chain, i, kept[k].to);
        TStretch q = StretchAt(t, chain, static_cast<size_t>(kept[next].line), kept[k].to);
        RefineCorner(c, d, p, q);
        s.to[k] = p.mid;
        s.from[next] = q.mid;
        s.cut[k] = true;
    }
    return s;
}

// The kept lines of the sampled offset as stretches of the curve: lines
// that follow each other without a cut make one.
std::vector<TPiece> Pieces(const TCurve& c, double d, const std::vector<double>& t,
                           const TChain& chain, const std::vector<TChainLine>& kept) {
    const TKeptSpans s = KeptSpans(c, d, t, chain, kept);
    std::vector<TPiece> pieces;
    for (size_t k = 0; k < kept.size(); ++k) {
        if (k > 0 && !s.cut[k - 1] && kept[k].line == kept[k - 1].line + 1)
            pieces.back().to = s.to[k];
        else
            pieces.push_back(Stretch(s.from[k], s.to[k]));
    }
    return pieces;
}

}  // namespace

TTrack TTrueOffset::Track() const {
    TTrack track;
    track.exact = [c = curve, d = d](double t) { return OffsetPoint(c, d, t); };
    track.pieces = pieces;
    return track;
}

std::vector<TSample> TTrueOffset::Samples(int32_t steps) const {
    return SamplesOf(Track(), SampleParameters(curve, steps), 0);
}

TTrueOffset TrueOffset(const TCurve& c, double d) {
    TTrueOffset o;
    o.curve = c;
    o.d = d;
    o.folds = Folds(c, d);
    if (!o.folds) {
        o.pieces = {Stretch(c.sa, c.sa + c.span)};
        return o;
    }
    const std::vector<double> t = SampleParameters(c, kCutSteps);
    const TChain chain = SampledChain(c, d, t);
    o.pieces = Pieces(c, d, t, chain, CutLoops(chain));
    return o;
}
