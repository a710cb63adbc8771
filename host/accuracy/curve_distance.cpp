// Distances from points to the nearest of many segments, through a grid.
#include "host/accuracy/curve_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Squared, as the searches compare them.
double PointSegment2(TChainPt p, const TSegment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (s.a.x + t * dx), ey = p.y - (s.a.y + t * dy);
    return ex * ex + ey * ey;
}

double Apart(TChainPt p, TChainPt q) { return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y)); }

constexpr int kLeafSegments = 8;

double Centre(const TSegment& s, bool alongX) {
    return alongX ? s.a.x + s.b.x : s.a.y + s.b.y;
}

}  // namespace

TNearest::TNearest(TSampled curve) : curve_(std::move(curve)) {
    const std::vector<TSegment>& segs = curve_.segments;
    order_.resize(segs.size());
    for (size_t k = 0; k < segs.size(); ++k) order_[k] = static_cast<int>(k);
    if (!segs.empty()) Build(0, static_cast<int>(segs.size()));
    if (!curve_.exact) return;
    for (const TSegment& s : segs) {
        const TChainPt m = curve_.exact((s.from + s.to) / 2);
        sagitta_ = std::max(sagitta_, Apart(m, {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2}));
    }
}

// Halves at the median along the box's longer side.
int TNearest::Build(int first, int last) {
    const std::vector<TSegment>& segs = curve_.segments;
    TBox box{segs[order_[first]].a.x, segs[order_[first]].a.y, segs[order_[first]].a.x,
             segs[order_[first]].a.y};
    for (int i = first; i < last; ++i)
        for (TChainPt p : {segs[order_[i]].a, segs[order_[i]].b}) {
            box.x1 = std::min(box.x1, p.x), box.y1 = std::min(box.y1, p.y);
            box.x2 = std::max(box.x2, p.x), box.y2 = std::max(box.y2, p.y);
        }
    const int node = static_cast<int>(nodes_.size());
    nodes_.push_back({box, first, last});
    if (last - first <= kLeafSegments) return node;
    const bool alongX = box.x2 - box.x1 >= box.y2 - box.y1;
    const int mid = first + (last - first) / 2;
    std::nth_element(order_.begin() + first, order_.begin() + mid, order_.begin() + last,
                     [&](int i, int j) { return Centre(segs[i], alongX) < Centre(segs[j], alongX); });
    const int left = Build(first, mid);
    const int right = Build(mid, last);
    nodes_[node].left = left;
    nodes_[node].right = right;
    return node;
}

// Depth first, the nearer child first, skipping boxes farther than the
// nearest segment found so far.
TNearest::TFound TNearest::Nearest(TChainPt p) const {
    double best = std::numeric_limits<double>::infinity();
    int segment = -1;
    if (nodes_.empty()) return {best, segment};
    auto away2 = [&](const TBox& b) {
        const double dx = std::max({b.x1 - p.x, 0.0, p.x - b.x2});
        const double dy = std::max({b.y1 - p.y, 0.0, p.y - b.y2});
        return dx * dx + dy * dy;
    };
    // Halving from the root, a path is at most a few dozen nodes deep.
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TNode& n = nodes_[stack[--top]];
        if (away2(n.box) >= best) continue;
        if (n.left < 0) {
            for (int i = n.first; i < n.last; ++i) {
                const double d = PointSegment2(p, curve_.segments[order_[i]]);
                if (d < best) best = d, segment = order_[i];
            }
            continue;
        }
        const bool leftFirst = away2(nodes_[n.left].box) <= away2(nodes_[n.right].box);
        stack[top++] = leftFirst ? n.right : n.left;
        stack[top++] = leftFirst ? n.left : n.right;
    }
    return {std::sqrt(best), segment};
}

double TNearest::Distance(TChainPt p) const {
    const TFound f = Nearest(p);
    return f.segment < 0 ? f.distance : Refined(p, curve_.segments[f.segment], f.distance);
}

// Along the curve over the nearest segment and its neighbours' spans, by
// golden section: the distance to a smooth curve has one minimum there.
double TNearest::Refined(TChainPt p, const TSegment& s, double found) const {
    if (!curve_.exact) return found;
    const double span = s.to - s.from;
    auto distance = [&](double t) { return Apart(curve_.exact(t), p); };
    constexpr double kGolden = 0.6180339887498949;
    double lo = std::max(curve_.first, s.from - span), hi = std::min(curve_.last, s.to + span);
    double m1 = hi - kGolden * (hi - lo), m2 = lo + kGolden * (hi - lo);
    double d1 = distance(m1), d2 = distance(m2);
    for (int k = 0; k < 40; ++k) {
        if (d1 < d2) {
            hi = m2, m2 = m1, d2 = d1;
            m1 = hi - kGolden * (hi - lo), d1 = distance(m1);
        } else {
            lo = m1, m1 = m2, d1 = d2;
            m2 = lo + kGolden * (hi - lo), d2 = distance(m2);
        }
    }
    // The segment's ends lie on the curve too (or at a corner cut into it).
    return std::min({d1, d2, Apart(s.a, p), Apart(s.b, p)});
}

// The distance to the samples' chords is within a chord's sagitta of that
// to the curve: only the points that may be the farthest are refined.
double TNearest::Farthest(const std::vector<TChainPt>& points) const {
    std::vector<TFound> found;
    found.reserve(points.size());
    double coarse = 0;
    for (TChainPt p : points) {
        found.push_back(Nearest(p));
        coarse = std::max(coarse, found.back().distance);
    }
    if (!curve_.exact) return coarse;
    double worst = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (found[i].segment >= 0 && found[i].distance >= coarse - 2 * sagitta_)
            worst = std::max(worst, Refined(points[i], curve_.segments[found[i].segment],
                                            found[i].distance));
    return worst;
}
