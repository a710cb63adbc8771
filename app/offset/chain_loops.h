// The loops of a chain of lines that follows a curve at a distance, and
// their cut. An inward offset of a curve whose radius of curvature is
// smaller than the distance folds over itself (a swallowtail at each end of
// an ellipse's major axis); users of an offset expect the trimmed, simple
// curve, so the lines of each such loop are dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "app/offset/chain_point.h"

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
// the lines of the loop between them are dropped and the two are joined
// where they cross. The loop is the shorter way round from one to the
// other: the lines between them when those span at most half a turn of the
// curve (as every fold of an offset does), otherwise the lines beyond them,
// which pass the first point of a closed chain, or the ends of an open one
// (an arc of nearly a whole turn whose ends meet: it then closes where they
// cross). No two lines of the result cross.
std::vector<TChainLine> CutLoops(const TChain& chain);
