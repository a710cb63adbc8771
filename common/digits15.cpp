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
// The bit below the integer says which half the rest lies in; the bits
// below that whether it lies exactly at one half.
uint64_t Scaled(const TBinary& b, int k, int& half) {
    const TU128 x = static_cast<TU128>(b.f) * kPow10[k];
    const TU128 q = x >> (b.s - 1);
    const bool upper = (q & 1) != 0;
    const bool exact = q << (b.s - 1) == x;
    half = !upper ? -1 : exact ? 0 : 1;
    return static_cast<uint64_t>(q >> 1);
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

// The words are stored as text: their lowest byte comes first.
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t kZeros = 0x3030303030303030ull;  // '0' in every byte

// The fifteen digits of n, 10^14 <= n < 10^15, as the text in the low
// fifteen bytes of a 128-bit word, the first digit lowest; the count of
// trailing zeros among them. Kept in registers: a text stored in pieces and
// read back whole would wait for the stores.
struct TDigits {
    TU128 text;
    int trailingZeros;
};

TDigits FifteenDigits(uint64_t n) {
    const uint64_t high = EightDigits(static_cast<uint32_t>(n / 100000000));  // a zero first
    const uint64_t low = EightDigits(static_cast<uint32_t>(n % 100000000));
    const TU128 text = static_cast<TU128>(low + kZeros) << 56 | (high + kZeros) >> 8;
    // The last digit is the highest byte: zeros at the end are zero bytes at
    // the top of the word.
    return {text, low == 0 ? 8 + std::countl_zero(high) / 8 : std::countl_zero(low) / 8};
}

// The text with a point inserted after its first p bytes (1 <= p <= 15);
// a sixteenth digit would be lost, and there is none. A point within the
// first word, as for every number below 10^7, moves only the bytes of the
// two words by one and needs no shift of 128 bits.
TU128 WithPoint(TU128 text, int p) {
    const auto low = static_cast<uint64_t>(text), high = static_cast<uint64_t>(text >> 64);
    if (p < 8) {
        const int bits = 8 * p;
        const uint64_t head = low & ((uint64_t(1) << bits) - 1);
        const uint64_t first = head | uint64_t('.') << bits | (low >> bits) << bits << 8;
        return static_cast<TU128>(high << 8 | low >> 56) << 64 | first;
    }
    const int bits = 8 * p;
    const TU128 head = text & ((static_cast<TU128>(1) << bits) - 1);
    return head | static_cast<TU128>('.') << bits | (text >> bits << 8) << bits;
}

void Store(char* o, TU128 text) { std::memcpy(o, &text, sizeof text); }

// 0 <= e10 <= 14: the integer digits, then the point and the fraction's
// digits without its trailing zeros, when any is left.
char* FixedLayout(const TDigits& d, int e10, char* o) {
    const int whole = e10 + 1;
    const int fraction = 15 - d.trailingZeros - whole;
    if (fraction <= 0) {
        Store(o, d.text);
        return o + whole;
    }
    Store(o, WithPoint(d.text, whole));
    return o + whole + 1 + fraction;
}

// -4 <= e10 <= -1: "0.", the zeros after the point, the digits.
char* SmallLayout(const TDigits& d, int e10, char* o) {
    std::memcpy(o, "0.000000", 8);
    o += 1 - e10;
    Store(o, d.text);
    return o + 15 - d.trailingZeros;
}

// The first digit, the point and the others when there are any, then the
// exponent: "1.5E-5", "1E15".
char* ExponentLayout(const TDigits& d, int e10, char* o) {
    const int significant = 15 - d.trailingZeros;
    Store(o, WithPoint(d.text, 1));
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
    const TDigits d = FifteenDigits(n);
    if (e10 >= 0 && e10 < 15) return FixedLayout(d, e10, o);
    if (e10 >= -4 && e10 < 0) return SmallLayout(d, e10, o);
    return ExponentLayout(d, e10, o);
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
