// The exact fast path of the reader of reals: a plain decimal, which nearly
// every field of the exchange file is, without the general parser.
#pragma once

#include <string_view>

namespace varulo {

// "-"? digits ("." digits)?, nothing else, whose digits form an integer m
// below 2^53 once the fraction's trailing zeros are dropped, and whose
// fraction keeps at most 22 digits: then m and 10^k are both exact doubles
// and their quotient, one correctly rounded division, is the nearest double
// to the text, which is what std::from_chars gives. v is that value and the
// result true; false for every other text, which the caller reads by the
// general way.
bool ReadPlainDecimal(std::string_view s, double& v);

}  // namespace varulo
