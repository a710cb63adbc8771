// Fifteen significant digits of a double without the general formatter.
//
// std::to_chars with a precision computes every digit of the exact binary
// value, which costs about a hundred nanoseconds; the writer formats tens of
// millions of coordinates. For the usual magnitudes the rounding to fifteen
// digits is exact integer arithmetic instead, and the digits are written
// eight at a time from one 64-bit word.
#pragma once

namespace varulo {

// The text that std::to_chars(general, precision 15) gives for v, with its
// exponent written as FloatToChars writes it ("1.5E-5"), into out: its
// length, all 32 bytes of out written in two stores of 16. 0 when v lies
// outside the magnitudes handled here (zero, below 2^-16, from 1e15 on, not
// finite): the caller formats it.
// With `copy`, the same 32 bytes go there too, from the same registers: a
// caller that keeps the text need not read back what was just stored, which
// would wait for the stores.
int Digits15(double v, char* out, char* copy = nullptr);

}  // namespace varulo
