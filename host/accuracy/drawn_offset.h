// What the command draws for one circle or arc record at a distance: its
// own offset geometry is run on the record, and the commands it writes are
// read back as records by the exchange reader, as the host reads them. A
// circle or arc, or a chain of lines; relative to the record's centre.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "host/accuracy/curve.h"
#include "host/accuracy/curve_distance.h"

struct TDrawnOffset {
    TTrack track;  // no pieces when nothing is drawn
    TCurve curve;  // what is drawn, when it is a curve
    bool lines = false;

    // A curve at SampleParameters(steps), each line in `perLine` equal
    // steps.
    std::vector<TSample> Samples(int32_t steps, int32_t perLine = kPerLine) const;
    // Steps along each line of a chain where a measure starts.
    static constexpr int32_t kPerLine = 8;
};

// Without the line option or with it at n divisions (the full-circle
// option off).
TDrawnOffset DrawnOffset(const TJwwEntCircle& c, double d);
TDrawnOffset DrawnOffset(const TJwwEntArc& a, double d, bool lineSegments, int32_t n);
