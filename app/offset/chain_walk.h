// The chain of lines that approximates the offset of an elliptic arc: its
// chords in equal parameter steps, each moved to its right-hand side by d
// (outwards for d > 0 on a counter-clockwise ellipse), joined where the
// moved chords meet, bevelled where an outward corner would be a spike, and
// with the loops of an inward fold cut out.
#pragma once

#include <cstdint>

#include "exchange/JwwGaibu.h"

// The chain of the arc a from parameter s to e (degrees) in n steps: n lines
// for an open arc, a closed polygon of n lines when e - s is a multiple of
// 360, one more line for each bevel, less the lines of the loops cut out.
// Stops, and sets abort, when Escape is held or abort is already set.
void OffsetChain(TJGdata& JG, const TJwwEntArc& a, double s, double e, double d, int32_t n,
                 bool& abort);
