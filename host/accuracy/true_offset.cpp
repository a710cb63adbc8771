// The exact offset of a record's curve, its folds trimmed at their exact
// corners.
#include "host/accuracy/true_offset.h"

#include <cmath>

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

// Where the offset crosses itself, from where the chords of two sample
// steps cross (x): the chords of ever shorter stretches around the two
// parameters are crossed again, each time far closer to the curve.
void RefineCorner(const TCurve& c, double d, TStretch& p, TStretch& q) {
    for (int k = 0; k < kMostRefinements && (p.half > kFinestStretch || q.half > kFinestStretch);
         ++k) {
        p.half /= kShrink;
        q.half /= kShrink;
        const TChainPt p0 = OffsetPoint(c, d, p.mid - p.half), p1 = OffsetPoint(c, d, p.mid + p.half);
        const TChainPt q0 = OffsetPoint(c, d, q.mid - q.half), q1 = OffsetPoint(c, d, q.mid + q.half);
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

// The kept lines of the sampled offset as parameter ranges: each cut, where
// a line ends before its sample does, is a corner with the next kept line
// (with the first, for the last line of a closed chain).
std::vector<TPiece> Pieces(const TCurve& c, double d, const std::vector<double>& t,
                           const TChain& chain, const std::vector<TChainLine>& kept) {
    const size_t m = kept.size();
    std::vector<double> from(m), to(m);
    std::vector<bool> cut(m, false);
    for (size_t k = 0; k < m; ++k) {
        from[k] = t[static_cast<size_t>(kept[k].line)];
        to[k] = t[static_cast<size_t>(kept[k].line) + 1];
    }
    for (size_t k = 0; k < m; ++k) {
        const TChainLine& a = kept[k];
        const size_t i = static_cast<size_t>(a.line);
        if (Same(a.to, chain.pts[i + 1])) continue;
        const size_t next = (k + 1) % m;
        const size_t j = static_cast<size_t>(kept[next].line);
        TStretch p{t[i] + Along(chain.pts[i], chain.pts[i + 1], a.to) * (t[i + 1] - t[i]),
                   (t[i + 1] - t[i]) / 2};
        TStretch q{t[j] + Along(chain.pts[j], chain.pts[j + 1], a.to) * (t[j + 1] - t[j]),
                   (t[j + 1] - t[j]) / 2};
        RefineCorner(c, d, p, q);
        to[k] = p.mid;
        from[next] = q.mid;
        cut[k] = true;
    }
    std::vector<TPiece> pieces;
    for (size_t k = 0; k < m; ++k) {
        const bool goesOn = k > 0 && !cut[k - 1] && kept[k].line == kept[k - 1].line + 1;
        if (goesOn)
            pieces.back().to = to[k];
        else
            pieces.push_back(Stretch(from[k], to[k]));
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
