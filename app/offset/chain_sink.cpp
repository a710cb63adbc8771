// The lines of an offset chain, sent at once or kept for the loop cut.
#include "app/offset/chain_sink.h"

#include <vector>

#include "exchange/shared_rules.h"

namespace {

constexpr double kHalfTurn = 180;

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

void TLineSender::LineTo(TChainPt p) {
    const TChainPt q = frame_.Place(p);
    if (varulo::rules::Coincide(last_.x, last_.y, q.x, q.y)) return;
    JG_.S_Line(last_.x, last_.y, q.x, q.y);
    last_ = q;
}

TKeptLines::TKeptLines(TJGdata& JG, const TChainFrame& frame, double delta, int32_t steps)
    : send_(JG, frame), delta_(delta), chain_(Storage(steps)) {}

void TKeptLines::Start(TChainPt p) { chain_.pts.push_back(p); }

void TKeptLines::Add(TChainPt p, double at) {
    chain_.pts.push_back(p);
    chain_.at.push_back(at);
}

// A line that runs backwards along its chord marks a fold.
void TKeptLines::LineTo(TChainPt p, TChainPt dir, int32_t k) {
    const TChainPt q = chain_.pts.back();
    if ((p.x - q.x) * dir.x + (p.y - q.y) * dir.y < 0) folds_ = true;
    Add(p, (k - 0.5) * delta_);
}

void TKeptLines::BevelTo(TChainPt p, int32_t k) { Add(p, k * delta_); }

void TKeptLines::Finish(bool closed, double span) {
    const std::vector<TChainPt>& pts = chain_.pts;
    if (pts.size() < 2) return;
    chain_.closed = closed;
    if (!folds_ && (closed || span <= kHalfTurn)) {
        send_.MoveTo(pts.front());
        for (size_t k = 1; k < pts.size(); ++k) send_.LineTo(pts[k]);
        return;
    }
    const std::vector<TChainLine> lines = CutLoops(chain_);
    if (lines.empty()) return;
    send_.MoveTo(lines.front().from);
    for (const TChainLine& l : lines) send_.LineTo(l.to);
}
