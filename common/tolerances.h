// The tolerances of the program's geometry, one name each.
#pragma once

namespace varulo {

// Two points closer than this in both coordinates are one point; a radius,
// a flatness, a slope or a distance within it is none.
inline constexpr double kTolerance = 1e-10;
// A vector shorter than this in both coordinates has no direction.
inline constexpr double kNullVector = 1e-14;
// Two corners of a solid read from the exchange file closer than this in
// both coordinates are one corner.
inline constexpr double kSameCorner = 1e-12;

}  // namespace varulo
