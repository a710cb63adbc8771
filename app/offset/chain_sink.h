// Where the lines of an offset chain go while it is walked.
//
// An outward chain turns away from its moved chords at every vertex: it
// never runs back along a chord and cannot close a loop, so its lines are
// sent at once (TSentLines), while the next step's geometry is computed; the
// walk is a template on where its lines go, so that this path stays as
// light as the plain loop it was. An inward chain is kept (TKeptLines) until
// its end, when its loops can be cut.
#pragma once

#include <cstdint>

#include "app/offset/chain_loops.h"
#include "exchange/JwwGaibu.h"

class TSentLines {
public:
    explicit TSentLines(TJGdata& JG) : JG_(JG) {}

    void Start(TChainPt p) { last_ = p; }
    void LineTo(TChainPt p, TChainPt, TChainPt, int32_t) { Send(p); }
    void BevelTo(TChainPt p, int32_t) { Send(p); }
    void EndAt(TChainPt p, int32_t) { Send(p); }
    void Finish(bool) {}

private:
    void Send(TChainPt p) {
        JG_.S_Line(last_.x, last_.y, p.x, p.y);
        last_ = p;
    }

    TJGdata& JG_;
    TChainPt last_;
};

class TKeptLines {
public:
    // `delta`: the walk's step in degrees; `steps`: how many it takes.
    TKeptLines(TJGdata& JG, double delta, int32_t steps);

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
    double delta_;
    // Whether some line runs backwards along its chord: without one the
    // chain cannot close a loop within half a turn.
    bool folds_ = false;
    TChain& chain_;
};
