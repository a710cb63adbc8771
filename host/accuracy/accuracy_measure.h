// How far what the command draws for one record lies from the exact offset:
// the largest distance from a point of either to the nearest point of the
// other, with the exact corners of a trimmed fold and the tips of a flat
// ellipse among the points.
#pragma once

#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "host/accuracy/division_search.h"

struct TAccuracy {
    bool drawn = false;    // false: the offset vanishes and nothing is drawn
    bool divided = false;  // the line option draws lines: an elliptic record
    bool folds = false;    // an inward offset beyond the smallest radius of curvature
    double scaled = 0;     // mm, without the line option
    double lines = 0;      // mm, with it at the divisions asked for
    TDivisions needed;     // the divisions within the tolerance
};

TAccuracy MeasureCircle(const TJwwEntCircle& c, double d);
TAccuracy MeasureArc(const TJwwEntArc& a, double d, int32_t divisions, double tolerance);
