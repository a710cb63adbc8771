// Sine, cosine and arctangent that give the same bits on every build.
//
// The platforms' maths libraries disagree in the last place for a small share
// of arguments, and the exchange file's fifteenth digit sometimes shows it.
// These are built from IEEE basic operations only (+ - * / and comparisons),
// which every build evaluates alike, and stay within 1 ulp of the exact value.
#pragma once

namespace varulo {

// sin x and cos x in radians: in [-1, 1] for every finite x, however large;
// NaN for an infinity or a NaN.
double DetSin(double x);
double DetCos(double x);
// Both of one angle with one argument reduction: the very bits of DetSin(x)
// and DetCos(x).
void DetSinCos(double x, double& s, double& c);
// The angle of the point (x, y) in [-pi, pi], with the signed zeros,
// infinities and NaN handled as std::atan2 does.
double DetAtan2(double y, double x);

}  // namespace varulo
