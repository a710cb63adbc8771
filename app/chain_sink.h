// Where the lines of an offset chain go while it is walked.
//
// An outward chain turns away from its moved chords at every vertex: it
// never runs back along a chord and cannot close a loop, so its lines are
// sent at once, while the next step's geometry is being computed (sending
// them all afterwards costs a tenth of the chain's time). An inward chain
// is kept until its end, when its loops can be cut.
#pragma once

#include <cstdint>

#include "app/chain_loops.h"
#include "exchange/JwwGaibu.h"

class TChainSink {
public:
    // `delta`: the walk's step in degrees; `steps`: how many it takes.
    TChainSink(TJGdata& JG, bool keep, double delta, int32_t steps);

    void Start(TChainPt p);
    // The line to p along the k-th moved chord, which runs from `from` to `to`.
    void LineTo(TChainPt p, TChainPt from, TChainPt to, int32_t k);
    // The bevel at the k-th vertex, to p.
    void BevelTo(TChainPt p, int32_t k);
    // The closing line of an open chain, to p on its last, k-th chord.
    // Outwards it runs back along that chord, within the line before it,
    // and closes no loop of its own.
    void EndAt(TChainPt p, int32_t k);
    // Sends what was kept, its loops cut; `closed` when its last point
    // closes on its first.
    void Finish(bool closed);

private:
    void Add(TChainPt p, double at);

    TJGdata& JG_;
    bool keep_;
    double delta_;
    TChainPt last_;
    // Whether some kept line runs backwards along its chord: without one the
    // chain cannot close a loop within half a turn.
    bool folds_ = false;
    TChain& chain_;
};
