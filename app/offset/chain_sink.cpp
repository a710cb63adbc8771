// The lines of an inward offset chain, kept for the loop cut.
#include "app/offset/chain_sink.h"

#include <vector>

namespace {

// Kept from one chain to the next, emptied: a chain of 10001 lines would
// otherwise fault in its pages afresh every time.
TChain& Storage(int32_t steps) {
    static thread_local TChain chain;
    chain.pts.clear();
    chain.at.clear();
    chain.pts.reserve(static_cast<size_t>(steps) + 3);
    chain.at.reserve(static_cast<size_t>(steps) + 2);
    return chain;
}

}  // namespace

TKeptLines::TKeptLines(TJGdata& JG, double delta, int32_t steps)
    : JG_(JG), delta_(delta), chain_(Storage(steps)) {}

void TKeptLines::Start(TChainPt p) { chain_.pts.push_back(p); }

void TKeptLines::Add(TChainPt p, double at) {
    chain_.pts.push_back(p);
    chain_.at.push_back(at);
}

// A line that runs backwards along its chord marks a fold.
void TKeptLines::LineTo(TChainPt p, TChainPt from, TChainPt to, int32_t k) {
    const TChainPt q = chain_.pts.back();
    if ((p.x - q.x) * (to.x - from.x) + (p.y - q.y) * (to.y - from.y) < 0) folds_ = true;
    Add(p, (k - 0.5) * delta_);
}

void TKeptLines::BevelTo(TChainPt p, int32_t k) { Add(p, k * delta_); }

void TKeptLines::EndAt(TChainPt p, int32_t k) { Add(p, (k - 0.5) * delta_); }

void TKeptLines::Finish(bool closed) {
    const std::vector<TChainPt>& pts = chain_.pts;
    if (!folds_) {
        for (size_t k = 0; k + 1 < pts.size(); ++k)
            JG_.S_Line(pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y);
        return;
    }
    chain_.closed = closed;
    for (const TChainLine& l : CutLoops(chain_)) JG_.S_Line(l.from.x, l.from.y, l.to.x, l.to.y);
}
