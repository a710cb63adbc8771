// How far what the command draws for one record lies from the exact offset:
// the largest distance from a point of either to the other, sampled densely.
#pragma once

#include <cstdint>

#include "exchange/JwwGaibu.h"

inline constexpr int32_t kFewestDivisions = 3;
inline constexpr int32_t kMostDivisions = 10000;

struct TAccuracy {
    bool drawn = false;    // false: the offset vanishes and nothing is drawn
    bool divided = false;  // the line option draws lines: an elliptic record
    bool folds = false;    // an inward offset beyond the smallest radius of curvature
    double scaled = 0;     // mm, without the line option
    double lines = 0;      // mm, with it at the divisions asked for
    // The fewest divisions within the tolerance; 0 when even the most are not.
    int32_t needed = 0;
};

TAccuracy MeasureCircle(const TJwwEntCircle& c, double d);
TAccuracy MeasureArc(const TJwwEntArc& a, double d, int32_t divisions, double tolerance);
