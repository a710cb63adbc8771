// Where the lines of an offset chain go while it is walked.
//
// The walk hands over points in the ellipse's own frame. An outward chain
// turns away from its moved chords at every vertex: it never runs back along
// a chord and cannot close a loop, so its lines are sent at once
// (TSentLines), while the next step's geometry is computed; the walk is a
// template on where its lines go, so that this path stays as light as a
// plain loop. An inward chain is kept (TKeptLines) until its end, when its
// loops can be cut.
#pragma once

#include <cstdint>

#include "app/offset/chain_loops.h"
#include "app/offset/chain_point.h"
#include "exchange/JwwGaibu.h"

// Sends a polyline, point by point, placed in the drawing. A point that the
// writer would take for the one before (closer than the tolerance in both
// coordinates) is passed over, so that the lines sent stay joined end to
// start instead of leaving the gap of a dropped line.
class TLineSender {
public:
    TLineSender(TJGdata& JG, const TChainFrame& frame) : JG_(JG), frame_(frame) {}

    void MoveTo(TChainPt p) { last_ = frame_.Place(p); }
    void LineTo(TChainPt p);

private:
    TJGdata& JG_;
    TChainFrame frame_;
    TChainPt last_;
};

class TSentLines {
public:
    TSentLines(TJGdata& JG, const TChainFrame& frame) : send_(JG, frame) {}

    void Start(TChainPt p) { send_.MoveTo(p); }
    // The line to p along the k-th moved chord, which runs in direction dir.
    void LineTo(TChainPt p, TChainPt, int32_t) { send_.LineTo(p); }
    // The bevel at the k-th vertex, to p.
    void BevelTo(TChainPt p, int32_t) { send_.LineTo(p); }
    void Finish(bool, double) {}

private:
    TLineSender send_;
};

class TKeptLines {
public:
    // `delta`: the walk's step in degrees; `steps`: how many it takes.
    TKeptLines(TJGdata& JG, const TChainFrame& frame, double delta, int32_t steps);

    void Start(TChainPt p);
    void LineTo(TChainPt p, TChainPt dir, int32_t k);
    void BevelTo(TChainPt p, int32_t k);
    // Sends what was kept, its loops cut; `closed` when its last point
    // is its first, `span` the degrees of the curve that its chords cover.
    void Finish(bool closed, double span);

private:
    void Add(TChainPt p, double at);

    TLineSender send_;
    double delta_;
    // Whether some line runs backwards along its chord: without one, a
    // chain over at most half a turn, or a closed one, cannot cross itself.
    bool folds_ = false;
    TChain& chain_;
};
