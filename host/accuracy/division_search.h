// The division count that a tolerance needs. The deviation of a chain
// falls with the count, but not always steadily: near a fold or the tip of
// a flat ellipse it depends on where the vertices fall, and a count can be
// within the tolerance while a larger one is not. The search therefore only
// ever answers with counts it measured: the count it gives is within the
// tolerance, and so is each of the next kSteadyCounts, while the one before
// it is not. Where it met a count within and a larger one outside, it says
// which.
#pragma once

#include <cstdint>
#include <functional>

inline constexpr int32_t kFewestDivisions = 3;
inline constexpr int32_t kMostDivisions = 10000;
inline constexpr int32_t kSteadyCounts = 16;

struct TDivisions {
    // Within, with the next kSteadyCounts (up to the most); the count before
    // it is not. 0 when even the most are not within.
    int32_t count = 0;
    // A count within the tolerance and the least larger one measured that
    // is not; 0 when the search met none.
    int32_t within = 0, outside = 0;
};

// `holds(n)`: whether n divisions are within the tolerance; it is asked
// once for each count, between kFewestDivisions and kMostDivisions.
TDivisions SearchDivisions(const std::function<bool(int32_t)>& holds);
