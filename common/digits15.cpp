// Fifteen significant digits of a double by exact integer arithmetic, their
// text by blocks of eight digits in one 64-bit word.
#include "common/digits15.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using TU128 = unsigned __int128;

constexpr uint64_t kPow10[] = {1ull,
                               10ull,
                               100ull,
                               1000ull,
                               10000ull,
                               100000ull,
                               1000000ull,
                               10000000ull,
                               100000000ull,
                               1000000000ull,
                               10000000000ull,
                               100000000000ull,
                               1000000000000ull,
                               10000000000000ull,
                               100000000000000ull,
                               1000000000000000ull,
                               10000000000000000ull,
                               100000000000000000ull,
                               1000000000000000000ull,
                               10000000000000000000ull};

constexpr uint64_t kLow = kPow10[14];   // the smallest number of 15 digits
constexpr uint64_t kHigh = kPow10[15];  // one past the largest

// |v| = f * 2^-s exactly, f with its implicit bit.
struct TBinary {
    uint64_t f;
    int s;
    int e2;  // the binary exponent: 2^e2 <= |v| < 2^(e2+1)
};

TBinary Split(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    return {(bits & ((1ull << 52) - 1)) | (1ull << 52), 1075 - biased, biased - 1023};
}

// floor(|v| * 10^k) and whether the rest is below, at or above one half
// (-1, 0, 1); k in 0..19 and s in 1..127 keep the product within 128 bits.
uint64_t Scaled(const TBinary& b, int k, int& half) {
    const TU128 x = static_cast<TU128>(b.f) * kPow10[k];
    const TU128 rest = x & ((static_cast<TU128>(1) << b.s) - 1);
    const TU128 mid = static_cast<TU128>(1) << (b.s - 1);
    half = rest < mid ? -1 : rest == mid ? 0 : 1;
    return static_cast<uint64_t>(x >> b.s);
}

// The fifteen digits of |v| rounded half to even, and the power of ten of
// the first one, as printf's %.15g chooses them.
bool Round15(double v, uint64_t& digits, int& e10) {
    const TBinary b = Split(v);
    if (b.e2 < -16 || b.s <= 0) return false;
    // floor(e2 * log10 2): the power of ten of |v| or one less.
    e10 = (b.e2 * 78913) >> 18;
    int half = 0;
    uint64_t n = Scaled(b, 14 - e10, half);
    if (n >= kHigh) {
        ++e10;
        n = Scaled(b, 14 - e10, half);
    }
    if (n < kLow || n >= kHigh) return false;
    if (half > 0 || (half == 0 && (n & 1))) ++n;
    if (n == kHigh) {
        n = kLow;
        ++e10;
    }
    digits = n;
    return true;
}

// The eight decimal digits of x < 10^8 as the bytes of one word, each byte
// a digit's value, the first digit in the lowest byte: x is split into two
// halves of four digits, each of them into two of two, each of those into
// two single digits, all lanes of a level at once. The divisions by 100 and
// by 10 are multiplications that are exact for the lanes' ranges.
uint64_t EightDigits(uint32_t x) {
    uint64_t w = x / 10000 | static_cast<uint64_t>(x % 10000) << 32;
    uint64_t t = (w * 10486) >> 20 & 0x0000007F0000007Full;
    w = t | (w - 100 * t) << 16;
    t = (w * 103) >> 10 & 0x000F000F000F000Full;
    return t | (w - 10 * t) << 8;
}

constexpr uint64_t kZeros = 0x3030303030303030ull;  // '0' in every byte

// The fifteen digits of n, 10^14 <= n < 10^15, as text at d[1..15] after a
// '0' at d[0] (d holds 32 bytes; the rest is zeros); the count of trailing
// zeros among them.
int FifteenDigits(uint64_t n, char* d) {
    const uint64_t high = EightDigits(static_cast<uint32_t>(n / 100000000));
    const uint64_t low = EightDigits(static_cast<uint32_t>(n % 100000000));
    const uint64_t text[4] = {high + kZeros, low + kZeros, 0, 0};
    std::memcpy(d, text, sizeof text);
    // The last digit is the highest byte: zeros at the end are zero bytes at
    // the top of the word.
    return low == 0 ? 8 + std::countl_zero(high) / 8 : std::countl_zero(low) / 8;
}

// 0 <= e10 <= 14: the integer digits, then the point and the fraction's
// digits without its trailing zeros, when any is left. The digits before the
// point move one place left; those after it stay where they are.
char* FixedLayout(const char* d, int significant, int e10, char* o) {
    std::memcpy(o, d + 1, 16);
    const int fraction = significant - (e10 + 1);
    if (fraction <= 0) return o + e10 + 1;
    o[e10 + 1] = '.';
    std::memcpy(o + e10 + 2, d + e10 + 2, 16);
    return o + e10 + 2 + fraction;
}

// -4 <= e10 <= -1: "0.", the zeros after the point, the digits.
char* SmallLayout(const char* d, int significant, int e10, char* o) {
    std::memcpy(o, "0.000000", 8);
    o += 1 - e10;
    std::memcpy(o, d + 1, 16);
    return o + significant;
}

// The first digit, the point and the others when there are any, then the
// exponent: "1.5E-5", "1E15".
char* ExponentLayout(const char* d, int significant, int e10, char* o) {
    o[0] = d[1];
    o[1] = '.';
    std::memcpy(o + 2, d + 2, 16);
    o += significant > 1 ? significant + 1 : 1;
    *o++ = 'E';
    if (e10 < 0) *o++ = '-';
    const int e = e10 < 0 ? -e10 : e10;
    if (e >= 10) *o++ = static_cast<char>('0' + e / 10);
    *o++ = static_cast<char>('0' + e % 10);
    return o;
}

// %g's layout of the fifteen digits of n with the power of ten e10.
char* Layout(uint64_t n, int e10, char* o) {
    char d[32];
    const int significant = 15 - FifteenDigits(n, d);
    if (e10 >= 0 && e10 < 15) return FixedLayout(d, significant, e10, o);
    if (e10 >= -4 && e10 < 0) return SmallLayout(d, significant, e10, o);
    return ExponentLayout(d, significant, e10, o);
}

}  // namespace

int Digits15(double v, char* out) {
    if (!std::isfinite(v) || v == 0 || !(std::fabs(v) < 1e15)) return 0;
    uint64_t n = 0;
    int e10 = 0;
    if (!Round15(v, n, e10)) return 0;
    char* o = out;
    if (std::signbit(v)) *o++ = '-';
    return static_cast<int>(Layout(n, e10, o) - out);
}
