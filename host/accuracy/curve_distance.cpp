// Distances between tracks: the nearest chord through a tree of boxes, then
// the exact curve beside it.
#include "host/accuracy/curve_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Squared, as the searches compare them.
double PointSegment2(TChainPt p, TChainPt a, TChainPt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

double Apart(TChainPt p, TChainPt q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

constexpr int32_t kLeafChords = 8;
constexpr double kGolden = 0.6180339887498949;
// Each step keeps 0.618 of the bracket. The nearest point of a curve is
// found to a fifty-millionth of three chords, which puts the distance far
// below what is shown even when it is tiny; the farthest point of a track,
// where the distance has a flat top, to a hundred-thousandth of two samples.
constexpr int kNearestSteps = 37;
constexpr int kFarthestSteps = 24;

// The least (or, with sign -1, the largest) of f over [lo, hi], by golden
// section: f has one such extremum there, between two samples.
template <class F>
double GoldenExtremum(F f, double lo, double hi, double sign, int steps) {
    double m1 = hi - kGolden * (hi - lo), m2 = lo + kGolden * (hi - lo);
    double f1 = sign * f(m1), f2 = sign * f(m2);
    for (int k = 0; k < steps; ++k) {
        if (f1 < f2) {
            hi = m2, m2 = m1, f2 = f1;
            m1 = hi - kGolden * (hi - lo), f1 = sign * f(m1);
        } else {
            lo = m1, m1 = m2, f1 = f2;
            m2 = lo + kGolden * (hi - lo), f2 = sign * f(m2);
        }
    }
    return sign * std::min(f1, f2);
}

}  // namespace

TPiece Stretch(double from, double to) {
    TPiece p;
    p.from = from;
    p.to = to;
    return p;
}

TPiece Straight(TChainPt a, TChainPt b) {
    TPiece p;
    p.to = 1;
    p.a = a;
    p.b = b;
    p.straight = true;
    return p;
}

TChainPt TTrack::At(const TPiece& p, double u) const {
    if (!p.straight) return exact(u);
    return {p.a.x + u * (p.b.x - p.a.x), p.a.y + u * (p.b.y - p.a.y)};
}

std::vector<TSample> SamplesOf(const TTrack& track, const std::vector<double>& along,
                               int32_t perLine) {
    std::vector<TSample> s;
    for (int32_t k = 0; k < static_cast<int32_t>(track.pieces.size()); ++k) {
        const TPiece& p = track.pieces[static_cast<size_t>(k)];
        const auto add = [&](double u) { s.push_back({track.At(p, u), k, u}); };
        if (p.straight) {
            for (int32_t i = 0; i <= perLine; ++i) add(static_cast<double>(i) / perLine);
            continue;
        }
        add(p.from);
        const auto inside = std::upper_bound(along.begin(), along.end(), p.from);
        for (auto t = inside; t != along.end() && *t < p.to; ++t) add(*t);
        add(p.to);
    }
    return s;
}

TNearest::TNearest(TTrack track, const std::vector<TSample>& samples) : track_(std::move(track)) {
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const TSample &a = samples[i], &b = samples[i + 1];
        if (a.piece != b.piece) continue;
        chords_.push_back({a.p, b.p, a.piece, a.u, b.u});
        const TPiece& piece = track_.pieces[static_cast<size_t>(a.piece)];
        if (piece.straight) continue;
        const TChainPt m = track_.exact((a.u + b.u) / 2);
        sagitta_ = std::max(sagitta_, Apart(m, {(a.p.x + b.p.x) / 2, (a.p.y + b.p.y) / 2}));
    }
    order_.resize(chords_.size());
    for (size_t k = 0; k < chords_.size(); ++k) order_[k] = static_cast<int32_t>(k);
    if (!chords_.empty()) Build(0, static_cast<int32_t>(chords_.size()));
}

// Halves at the median along the box's longer side.
int32_t TNearest::Build(int32_t first, int32_t last) {
    const TChord& c0 = chords_[static_cast<size_t>(order_[static_cast<size_t>(first)])];
    TBox box{c0.a.x, c0.a.y, c0.a.x, c0.a.y};
    for (int32_t i = first; i < last; ++i) {
        const TChord& c = chords_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
        for (TChainPt p : {c.a, c.b}) {
            box.x1 = std::min(box.x1, p.x), box.y1 = std::min(box.y1, p.y);
            box.x2 = std::max(box.x2, p.x), box.y2 = std::max(box.y2, p.y);
        }
    }
    const int32_t node = static_cast<int32_t>(nodes_.size());
    nodes_.push_back({box, first, last});
    if (last - first <= kLeafChords) return node;
    const bool alongX = box.x2 - box.x1 >= box.y2 - box.y1;
    const auto centre = [&](int32_t i) {
        const TChord& c = chords_[static_cast<size_t>(i)];
        return alongX ? c.a.x + c.b.x : c.a.y + c.b.y;
    };
    const int32_t mid = first + (last - first) / 2;
    std::nth_element(order_.begin() + first, order_.begin() + mid, order_.begin() + last,
                     [&](int32_t i, int32_t j) { return centre(i) < centre(j); });
    const int32_t left = Build(first, mid);
    const int32_t right = Build(mid, last);
    nodes_[static_cast<size_t>(node)].left = left;
    nodes_[static_cast<size_t>(node)].right = right;
    return node;
}

// Depth first, the nearer child first, skipping boxes farther than the
// nearest chord found so far.
TNearest::TFound TNearest::Nearest(TChainPt p) const {
    double best = std::numeric_limits<double>::infinity();
    int32_t chord = -1;
    if (nodes_.empty()) return {best, chord};
    const auto away2 = [&](const TBox& b) {
        const double dx = std::max({b.x1 - p.x, 0.0, p.x - b.x2});
        const double dy = std::max({b.y1 - p.y, 0.0, p.y - b.y2});
        return dx * dx + dy * dy;
    };
    // Halving from the root, a path is at most a few dozen nodes deep.
    int32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TNode& n = nodes_[static_cast<size_t>(stack[--top])];
        if (away2(n.box) >= best) continue;
        if (n.left < 0) {
            for (int32_t i = n.first; i < n.last; ++i) {
                const int32_t k = order_[static_cast<size_t>(i)];
                const TChord& c = chords_[static_cast<size_t>(k)];
                const double d = PointSegment2(p, c.a, c.b);
                if (d < best) best = d, chord = k;
            }
            continue;
        }
        const TNode &l = nodes_[static_cast<size_t>(n.left)],
                    &r = nodes_[static_cast<size_t>(n.right)];
        const bool leftFirst = away2(l.box) <= away2(r.box);
        stack[top++] = leftFirst ? n.right : n.left;
        stack[top++] = leftFirst ? n.left : n.right;
    }
    return {std::sqrt(best), chord};
}

double TNearest::Distance(TChainPt p) const { return Refined(p, Nearest(p)); }

// Along the curve over the nearest chord and its neighbours in the piece:
// the distance to a smooth curve has one minimum there. The chord's ends
// lie on the curve too (or at a corner where a loop was cut out).
double TNearest::Refined(TChainPt p, const TFound& found) const {
    if (found.chord < 0) return found.distance;
    const TChord& c = chords_[static_cast<size_t>(found.chord)];
    const TPiece& piece = track_.pieces[static_cast<size_t>(c.piece)];
    if (piece.straight) return found.distance;
    const auto neighbour = [&](int32_t k) -> const TChord* {
        if (k < 0 || k >= static_cast<int32_t>(chords_.size())) return nullptr;
        const TChord& n = chords_[static_cast<size_t>(k)];
        return n.piece == c.piece ? &n : nullptr;
    };
    const TChord* before = neighbour(found.chord - 1);
    const TChord* after = neighbour(found.chord + 1);
    const double lo = before ? before->from : c.from, hi = after ? after->to : c.to;
    const auto distance = [&](double t) { return Apart(track_.exact(t), p); };
    const double along = GoldenExtremum(distance, lo, hi, 1, kNearestSteps);
    return std::min({along, Apart(c.a, p), Apart(c.b, p)});
}

namespace {

bool SamePiece(const std::vector<TSample>& s, size_t i, size_t j) {
    return j < s.size() && s[j].piece == s[i].piece;
}

// Whether sample i may have a larger value between it and its neighbours
// than the best found: it is a local maximum, and its value lies within
// twice the change beside it (a smooth function cannot rise more between
// samples than that, nor a kink of a nearest point) of the best.
bool MayPeak(const std::vector<double>& f, const std::vector<TSample>& s, size_t i, double best,
             double slack) {
    const bool hasBefore = i > 0 && SamePiece(s, i, i - 1), hasAfter = SamePiece(s, i, i + 1);
    if (!hasBefore && !hasAfter) return false;
    const double before = hasBefore ? f[i - 1] : -1, after = hasAfter ? f[i + 1] : -1;
    if (f[i] < before || f[i] < after) return false;
    const double rise = std::max(hasBefore ? f[i] - before : 0, hasAfter ? f[i] - after : 0);
    return f[i] + 2 * rise + slack >= best;
}

}  // namespace

// The distances of the samples: refined on the curve for those that may be
// the farthest, the chord's for the others, which the chords' sagitta keeps
// below the farthest.
std::vector<double> TNearest::Distances(const std::vector<TSample>& samples) const {
    std::vector<TFound> found;
    found.reserve(samples.size());
    double surely = 0;  // some sample lies at least this far
    for (const TSample& s : samples) {
        found.push_back(Nearest(s.p));
        surely = std::max(surely, found.back().distance - sagitta_);
    }
    std::vector<double> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        f[i] = found[i].distance;
        if (f[i] + sagitta_ >= surely) f[i] = Refined(samples[i].p, found[i]);
    }
    return f;
}

double Farthest(const TTrack& from, const std::vector<TSample>& samples, const TNearest& to) {
    const std::vector<double> f = to.Distances(samples);
    double best = 0;
    for (double v : f) best = std::max(best, v);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!MayPeak(f, samples, i, best, to.Sagitta())) continue;
        const TPiece& piece = from.pieces[static_cast<size_t>(samples[i].piece)];
        const double lo = i > 0 && SamePiece(samples, i, i - 1) ? samples[i - 1].u : samples[i].u;
        const double hi = SamePiece(samples, i, i + 1) ? samples[i + 1].u : samples[i].u;
        const auto distance = [&](double u) { return to.Distance(from.At(piece, u)); };
        best = std::max(best, GoldenExtremum(distance, lo, hi, -1, kFarthestSteps));
    }
    return best;
}
