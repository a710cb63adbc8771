// How far apart two curves are: for points of one, the distance to the
// nearest point of the other. A curve is held as segments between samples,
// found through a grid of cells so that each point looks at a few of them
// only; a smooth curve also gives its exact points, and the distance is
// then refined along the curve beside the nearest segment, so that the
// samples' chords do not count.
#pragma once

#include <functional>
#include <vector>

#include "app/offset/chain_loops.h"

struct TSegment {
    TChainPt a, b;
    double from = 0, to = 0;  // a smooth curve's parameters at a and b
};

struct TSampled {
    std::vector<TSegment> segments;
    std::function<TChainPt(double)> exact;  // empty for lines
    double first = 0, last = 0;             // the parameters of its ends
};

class TNearest {
public:
    explicit TNearest(TSampled curve);
    double Distance(TChainPt p) const;
    // The largest of the distances from the points to the curve.
    double Farthest(const std::vector<TChainPt>& points) const;

private:
    struct TFound {
        double distance;  // to the nearest segment
        int segment;      // -1 when there is none
    };
    TFound Nearest(TChainPt p) const;
    double Refined(TChainPt p, const TSegment& s, double found) const;

    struct TBox {
        double x1, y1, x2, y2;
    };
    // Segments order_[first, last) lie in box; a leaf has no children.
    struct TNode {
        TBox box;
        int first, last, left = -1, right = -1;
    };
    int Build(int first, int last);

    TSampled curve_;
    std::vector<int> order_;
    std::vector<TNode> nodes_;
    double sagitta_ = 0;  // the largest gap between a chord and its curve
};
