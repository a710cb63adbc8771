// Fifteen significant digits of a double by exact integer arithmetic.
#include "common/digits15.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

using U128 = unsigned __int128;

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
struct Binary {
    uint64_t f;
    int s;
    int e2;  // the binary exponent: 2^e2 <= |v| < 2^(e2+1)
};

Binary Split(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    return {(bits & ((1ull << 52) - 1)) | (1ull << 52), 1075 - biased, biased - 1023};
}

// floor(|v| * 10^k) and whether the rest is below, at or above one half
// (-1, 0, 1); k in 0..19 and s in 1..127 keep the product within 128 bits.
uint64_t Scaled(const Binary& b, int k, int& half) {
    const U128 x = static_cast<U128>(b.f) * kPow10[k];
    const U128 rest = x & ((static_cast<U128>(1) << b.s) - 1);
    const U128 mid = static_cast<U128>(1) << (b.s - 1);
    half = rest < mid ? -1 : rest == mid ? 0 : 1;
    return static_cast<uint64_t>(x >> b.s);
}

// The fifteen digits of |v| rounded half to even, and the power of ten of
// the first one, as printf's %.15g chooses them.
bool Round15(double v, uint64_t& digits, int& e10) {
    const Binary b = Split(v);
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

// The significant digits without the trailing zeros.
int Significant(const char* d) {
    int count = 15;
    while (count > 1 && d[count - 1] == '0') --count;
    return count;
}

// Shifts the first `head` digits at o + 1 one place left and puts the point
// after them. Byte by byte: the digits were just written byte by byte, and a
// wider copy would wait for those stores.
void PointAfter(char* o, int head) {
    for (int i = 0; i < head; ++i) o[i] = o[i + 1];
    o[head] = '.';
}

// %g's layout of the fifteen digits of n with the power of ten e10, the
// digits converted in place; the exponent written as "E-5", "E15".
int Layout(uint64_t n, int e10, char* o) {
    if (e10 < -4 || e10 >= 15) {
        FifteenDigits(n, o + 1);
        const int count = Significant(o + 1);
        int len = 1;
        if (count > 1) {
            PointAfter(o, 1);
            len = count + 1;
        } else {
            o[0] = o[1];
        }
        o[len++] = 'E';
        return static_cast<int>(std::to_chars(o + len, o + len + 8, e10).ptr - o);
    }
    if (e10 < 0) {
        const int zeros = -e10 - 1;
        o[0] = '0';
        o[1] = '.';
        for (int i = 0; i < zeros; ++i) o[2 + i] = '0';
        FifteenDigits(n, o + 2 + zeros);
        return 2 + zeros + Significant(o + 2 + zeros);
    }
    FifteenDigits(n, o + 1);
    const int count = Significant(o + 1);
    if (count <= e10 + 1) {
        // The integer's own zeros are among the fifteen digits.
        for (int i = 0; i <= e10; ++i) o[i] = o[i + 1];
        return e10 + 1;
    }
    PointAfter(o, e10 + 1);
    return count + 1;
}

}  // namespace

int Digits15(double v, char* out) {
    if (!std::isfinite(v) || v == 0 || !(std::fabs(v) < 1e15)) return 0;
    uint64_t n = 0;
    int e10 = 0;
    if (!Round15(v, n, e10)) return 0;
    char* o = out;
    if (std::signbit(v)) *o++ = '-';
    return static_cast<int>(o - out) + Layout(n, e10, o);
}
