// The lines of an offset chain: sent as they come, or kept for the loop cut.
#include "app/chain_sink.h"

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

TChainSink::TChainSink(TJGdata& JG, bool keep, double delta, int32_t steps)
    : JG_(JG), keep_(keep), delta_(delta), chain_(Storage(keep ? steps : 0)) {}

void TChainSink::Start(TChainPt p) {
    last_ = p;
    if (keep_) chain_.pts.push_back(p);
}

void TChainSink::Add(TChainPt p, double at) {
    const TChainPt q = last_;
    last_ = p;
    if (!keep_) {
        JG_.S_Line(q.x, q.y, p.x, p.y);
        return;
    }
    chain_.pts.push_back(p);
    chain_.at.push_back(at);
}

void TChainSink::LineTo(TChainPt p, TChainPt from, TChainPt to, int32_t k) {
    const TChainPt q = last_;
    if (keep_ && (p.x - q.x) * (to.x - from.x) + (p.y - q.y) * (to.y - from.y) < 0) folds_ = true;
    Add(p, (k - 0.5) * delta_);
}

void TChainSink::BevelTo(TChainPt p, int32_t k) { Add(p, k * delta_); }

void TChainSink::EndAt(TChainPt p, int32_t k) { Add(p, (k - 0.5) * delta_); }

void TChainSink::Finish(bool closed) {
    if (!keep_) return;
    const std::vector<TChainPt>& pts = chain_.pts;
    if (!folds_) {
        for (size_t k = 0; k + 1 < pts.size(); ++k)
            JG_.S_Line(pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y);
        return;
    }
    chain_.closed = closed;
    for (const TChainLine& l : CutLoops(chain_)) JG_.S_Line(l.from.x, l.from.y, l.to.x, l.to.y);
}
