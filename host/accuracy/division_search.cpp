// The search for a division count: counts ever farther apart above the
// last one outside the tolerance, until one is within; a bisection between
// the two; then a look at the counts just above. A count outside the
// tolerance there starts the search again above it. The measures grow with
// the count, so the search starts low.
#include "host/accuracy/division_search.h"

#include <algorithm>
#include <map>

namespace {

class TCounts {
public:
    explicit TCounts(const std::function<bool(int32_t)>& holds) : holds_(holds) {}

    bool Holds(int32_t n) {
        const auto found = seen_.find(n);
        if (found != seen_.end()) return found->second;
        return seen_[n] = holds_(n);
    }

    // The first count of (n, last] outside the tolerance; 0 when all hold.
    int32_t FirstOutside(int32_t n, int32_t last) {
        for (int32_t k = n + 1; k <= last; ++k)
            if (!Holds(k)) return k;
        return 0;
    }

    // The least count within the tolerance below a larger one outside it.
    void Unsteady(TDivisions& r) const {
        for (auto it = seen_.begin(); it != seen_.end(); ++it) {
            if (!it->second) continue;
            const auto outside =
                std::find_if(std::next(it), seen_.end(), [](const auto& e) { return !e.second; });
            if (outside == seen_.end()) return;
            r.within = it->first;
            r.outside = outside->first;
            return;
        }
    }

private:
    const std::function<bool(int32_t)>& holds_;
    std::map<int32_t, bool> seen_;
};

// Above lo (outside the tolerance, or below the fewest), at lo + 1, lo + 2,
// lo + 4, ...: the first count within, and in `lo` the last one outside
// before it; 0 when even the most are not within.
int32_t Gallop(TCounts& counts, int32_t& lo) {
    for (int32_t step = 1;; step *= 2) {
        const int32_t n = std::min(lo + step, kMostDivisions);
        if (counts.Holds(n)) return n;
        if (n == kMostDivisions) return 0;
        lo = n;
    }
}

// A count within the tolerance whose predecessor is not, between lo (not
// within, or below the fewest) and hi (within).
int32_t Bisect(TCounts& counts, int32_t lo, int32_t hi) {
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        (counts.Holds(mid) ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace

TDivisions SearchDivisions(const std::function<bool(int32_t)>& holds) {
    TCounts counts(holds);
    TDivisions r;
    for (int32_t lo = kFewestDivisions - 1;;) {
        const int32_t hi = Gallop(counts, lo);
        if (hi == 0) break;
        const int32_t found = Bisect(counts, lo, hi);
        const int32_t outside =
            counts.FirstOutside(found, std::min(found + kSteadyCounts, kMostDivisions));
        if (outside == 0) {
            r.count = found;
            break;
        }
        lo = outside;
    }
    counts.Unsteady(r);
    return r;
}
