// The one point type of an offset chain, and where its points go.
//
// A chain is worked out in its ellipse's own frame: the centre at the
// origin and the first axis along x, where a point's digits all describe
// the curve, however far from the drawing's origin the ellipse lies and
// however it is tilted. Only a point that is sent is placed in the drawing.
#pragma once

#include "common/MyFunc.h"

struct TChainPt {
    double x = 0, y = 0;
};

// The ellipse's frame in the drawing: its centre and the tilt of its first
// axis. Place turns and moves a point of the frame into the drawing, as
// EllipsePt does, so that a point of the ellipse lands on the very bits of
// EllipsePtDeg.
struct TChainFrame {
    double cx = 0, cy = 0;
    varulo::TTurn tilt{1, 0};

    TChainPt Place(TChainPt p) const {
        return {cx + (tilt.cos * p.x - tilt.sin * p.y), cy + (tilt.sin * p.x + tilt.cos * p.y)};
    }
};
