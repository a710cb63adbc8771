// What the command draws for one circle or arc record at a distance, read
// back from the commands that its offset geometry writes: a circle or arc,
// or a chain of lines.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "host/accuracy/curve_distance.h"

struct TDrawnOffset {
    TSampled curve;                // no segments when nothing is drawn
    std::vector<TChainPt> points;  // where to measure from: samples, or ends and middles
    bool lines = false;            // a chain of lines, not a curve
};

// Without the line option or with it at n divisions (the full-circle
// option off); a circle or arc drawn is taken in `samples` steps.
TDrawnOffset DrawnOffset(const TJwwEntCircle& c, double d, int32_t samples);
TDrawnOffset DrawnOffset(const TJwwEntArc& a, double d, bool lineSegments, int32_t n,
                         int32_t samples);
