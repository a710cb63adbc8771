// A sine of the command's own, under a name that Varulo's static libraries
// use too (FRAME_OWN_DETSIN).
#include <cmath>

double DetSin(double x) { return std::sin(x); }
