// The loops of a chain of lines that follows a curve at a distance, and
// their cut. An inward offset of a curve whose radius of curvature is
// smaller than the distance folds over itself (a swallowtail at each end of
// an ellipse's major axis); users of an offset expect the trimmed, simple
// curve, so the lines of each such loop are dropped.
#pragma once

#include <cstdint>
#include <vector>

struct TChainPt {
    double x = 0, y = 0;
};

// Line k runs from pts[k] to pts[k + 1]; at[k] says where along the curve
// it lies: the parameter, in degrees from the chain's start, of what it
// follows there. A closed chain's last point closes on its first, and its
// parameters run once round (360 degrees).
struct TChain {
    std::vector<TChainPt> pts;
    std::vector<double> at;
    bool closed = false;
};

struct TChainLine {
    TChainPt from, to;
    int32_t line = 0;  // which line of the chain it is, or what is left of
};

// The lines of the chain with every loop cut out, in the chain's order:
// where a line crosses a later, non-adjacent one (their interiors cross),
// the lines between them are dropped and the two are joined where they
// cross. The part between two lines is a loop only when it spans less than
// half a turn of the curve, as every fold of an offset does; in a closed
// chain that is the shorter way round, which may pass the chain's first
// point. An open chain's two ends that meet (an arc of nearly a whole turn)
// are not a loop and stay.
std::vector<TChainLine> CutLoops(const TChain& chain);
