// The exact offset of a record's curve at a signed distance d, with the
// loops of an inward fold cut out by the rule of the command's chains of
// lines, so that what remains is the trimmed curve that the chain follows:
// stretches of E(t) + d N(t) that meet at the exact corners where the cut
// fold crosses itself.
#pragma once

#include <vector>

#include "host/accuracy/curve.h"
#include "host/accuracy/curve_distance.h"

struct TTrueOffset {
    TCurve curve;
    double d = 0;
    bool folds = false;
    // The parameter ranges kept, in order; where one ends and the next
    // begins at another parameter, the two meet at a corner.
    std::vector<TPiece> pieces;

    // The trimmed offset as a track, relative to the curve's centre.
    TTrack Track() const;
    // Its samples within the pieces (SampleParameters), with every piece's
    // ends.
    std::vector<TSample> Samples(int32_t steps) const;
};

TTrueOffset TrueOffset(const TCurve& c, double d);
