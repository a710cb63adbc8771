// Fifteen significant digits of a double by exact integer arithmetic.
#include "common/digits15.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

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

// The digits of n, 10^14 <= n < 10^15, at d as two conversions of 32 bits
// that run side by side: the last eight with their leading zeros, which the
// conversion of 10^8 more writes after a 1, then the first seven over that 1.
void FifteenDigits(uint64_t n, char* d) {
    const auto high = static_cast<uint32_t>(n / 100000000);
    const auto low = static_cast<uint32_t>(n % 100000000) + 100000000u;
    std::to_chars(d + 6, d + 15, low);
    std::to_chars(d, d + 7, high);
}

// Drops the trailing zeros of the digits that end at `end` after a point,
// and the point when no digit is left.
char* WithoutZeros(char* point, char* end) {
    while (end[-1] == '0') --end;
    return end - 1 == point ? point : end;
}

// Shifts the first `head` digits at o + 1 one place left and puts the point
// after them.
void PointAfter(char* o, int head) {
    for (int i = 0; i < head; ++i) o[i] = o[i + 1];
    o[head] = '.';
}

// The usual case, 1 <= |v| < 10^7: the integer part from the value itself,
// which spares a division (the rounding may have carried into it), then the
// 14 - e10 digits of the fraction with their leading zeros as two numbers,
// each converted where its digits belong after a 1 that the next overwrites.
char* SmallLayout(double a, uint64_t n, int e10, char* o) {
    const uint64_t unit = kPow10[14 - e10];
    auto whole = static_cast<uint32_t>(a);
    uint64_t f = n - whole * unit;
    if (f >= unit) {
        f -= unit;
        ++whole;
    }
    o = std::to_chars(o, o + 8, whole).ptr;
    const int high = 6 - e10;  // the fraction's digits before its last eight
    const auto first = static_cast<uint32_t>(f / 100000000 + kPow10[high]);
    const uint64_t low = f % 100000000;
    if (low == 0) {
        // Few decimals, as most drawings have: the last eight are zeros.
        std::to_chars(o, o + high + 1, first);
        *o = '.';
        return WithoutZeros(o, o + high + 1);
    }
    const auto last = static_cast<uint32_t>(low) + 100000000u;
    std::to_chars(o + high, o + high + 9, last);
    std::to_chars(o, o + high + 1, first);
    *o = '.';
    return WithoutZeros(o, o + high + 9);
}

// %g's layout of the fifteen digits of n with the power of ten e10; the
// exponent written as "E-5", "E15".
char* Layout(double a, uint64_t n, int e10, char* o) {
    if (e10 >= 0 && e10 <= 6) return SmallLayout(a, n, e10, o);
    if (e10 < -4 || e10 >= 15) {
        FifteenDigits(n, o + 1);
        o[0] = o[1];
        o[1] = '.';
        o = WithoutZeros(o + 1, o + 16);
        *o++ = 'E';
        return std::to_chars(o, o + 8, e10).ptr;
    }
    if (e10 < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -e10 - 1; ++i) *o++ = '0';
        FifteenDigits(n, o);
        return WithoutZeros(o - 1, o + 15);
    }
    FifteenDigits(n, o + 1);
    PointAfter(o, e10 + 1);
    return WithoutZeros(o + e10 + 1, o + 16);
}

}  // namespace

int Digits15(double v, char* out) {
    if (!std::isfinite(v) || v == 0 || !(std::fabs(v) < 1e15)) return 0;
    uint64_t n = 0;
    int e10 = 0;
    if (!Round15(v, n, e10)) return 0;
    char* o = out;
    if (std::signbit(v)) *o++ = '-';
    return static_cast<int>(Layout(std::fabs(v), n, e10, o) - out);
}
