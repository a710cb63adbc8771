// The offset geometry: the curve at a signed distance d from one circle or
// arc record (outwards for d > 0, inwards for d < 0), sent as commands
// through TJGdata. An elliptic arc may instead be approximated by a chain of
// lines: its chords in equal parameter steps, each moved sideways by d and
// joined to the next at their intersection, bevelled where that would be a
// spike and with the loops of an inward fold cut out.
#pragma once

#include <cstdint>

#include "exchange/JwwGaibu.h"

// Whether an arc record is an arc of a circle: its flatness is 1 within the
// tolerance. Such an arc stays an arc under the line option.
bool CountsAsCircular(const TJwwEntArc& a);
// Whether the offset at d of a curve of first semi-axis cr and flatness he
// vanishes, so that nothing is drawn: an inward d uses up a semi-axis.
bool OffsetVanishes(double cr, double he, double d);

// A circle whose radius is d longer; nothing when that radius vanishes.
void OffsetCircle(TJGdata& JG, const TJwwEntCircle& c, double d);

// An arc or ellipse with both semi-axes d longer, as a full circle or
// ellipse when fullCircle is set, or as a chain of lines when lineSegments
// is set and the arc is elliptic (n steps, 3..10000). Sets abort when Escape
// is held during a chain, and draws no chain while abort is set.
void OffsetArc(TJGdata& JG, const TJwwEntArc& a, double d, bool fullCircle, bool lineSegments,
               int32_t n, bool& abort);

