// How far apart two curves are: for the points of one, the distance to the
// nearest point of the other, and the largest of these. A curve is a track
// of pieces, straight lines or stretches of one smooth curve whose exact
// points are known. The nearest piece is found among the chords between a
// track's samples, through a tree of boxes; along a smooth piece the
// distance is then refined on the exact curve, so that the chords do not
// count, and the farthest point is refined between the samples, so that it
// need not be one of them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/offset/chain_point.h"

struct TPiece {
    double from = 0, to = 0;  // a smooth piece's parameters; a line's run from 0 to 1
    TChainPt a, b;            // a line's ends
    bool straight = false;
};

// A stretch of the smooth curve, from one parameter to another; a line.
TPiece Stretch(double from, double to);
TPiece Straight(TChainPt a, TChainPt b);

struct TTrack {
    std::function<TChainPt(double)> exact;  // the smooth pieces' points
    std::vector<TPiece> pieces;

    TChainPt At(const TPiece& p, double u) const;
};

// A point of a track where a measure starts: its piece and parameter.
struct TSample {
    TChainPt p;
    int32_t piece = 0;
    double u = 0;
};

// Samples of every piece, in order and each piece with both its ends: a
// smooth piece at the parameters of `along` that lie within it, a line at
// `perLine` equal steps.
std::vector<TSample> SamplesOf(const TTrack& track, const std::vector<double>& along,
                               int32_t perLine);

class TNearest {
public:
    TNearest(TTrack track, const std::vector<TSample>& samples);
    double Distance(TChainPt p) const;
    // The distances of a track's samples; those that cannot be the largest
    // within the sagitta only to the nearest chord.
    std::vector<double> Distances(const std::vector<TSample>& samples) const;
    // The largest gap between a chord and its piece.
    double Sagitta() const { return sagitta_; }

private:
    struct TChord {
        TChainPt a, b;
        int32_t piece;
        double from, to;
    };
    struct TFound {
        double distance;  // to the nearest chord
        int32_t chord;    // -1 when there is none
    };
    TFound Nearest(TChainPt p) const;
    double Refined(TChainPt p, const TFound& found) const;

    struct TBox {
        double x1, y1, x2, y2;
    };
    // Chords order_[first, last) lie in box; a leaf has no children.
    struct TNode {
        TBox box;
        int32_t first, last, left = -1, right = -1;
    };
    int32_t Build(int32_t first, int32_t last);

    TTrack track_;
    std::vector<TChord> chords_;
    std::vector<int32_t> order_;
    std::vector<TNode> nodes_;
    double sagitta_ = 0;
};

// The largest distance from a point of the track `from` to the other
// track: over the samples, then refined between them wherever the largest
// may lie.
double Farthest(const TTrack& from, const std::vector<TSample>& samples, const TNearest& to);
