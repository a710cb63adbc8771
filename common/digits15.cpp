// Fifteen significant digits of a double by exact integer arithmetic, their
// text by blocks of eight digits in one 64-bit word.
#include "common/digits15.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace varulo {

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

// The smallest double at or above 10^j, for j from -4 to 15: |v| >= 10^j
// exactly when |v| >= kAtLeastPow10[j + 4]. From 1 on the powers are exact
// doubles; the nearest doubles to 0.1 ... 0.0001 all lie above the powers.
constexpr double kAtLeastPow10[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                    1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The power of ten of |v|, floor(log10 |v|), for 2^e2 <= |v| < 2^(e2+1),
// -16 <= e2 <= 49: floor(e2 * log10 2) is that power or one less, and one
// comparison tells which. No branch: which way it goes follows the digits.
int PowerOfTen(double v, int e2) {
    const int low = (e2 * 78913) >> 18;
    return low + (std::fabs(v) >= kAtLeastPow10[low + 1 + 4]);
}

// floor(|v| * 10^k) rounded half to even; k in 0..19 and s in 1..127 keep
// the product x within 128 bits. The bit below the integer says whether the
// rest reaches one half, and the bits below it, all zero exactly when x has
// at least s - 1 trailing zero bits, whether it lies past it: 10^k is 5^k,
// odd, times 2^k. No branch: the rounding of each value is a coin toss.
uint64_t Rounded(const TBinary& b, int k) {
    const TU128 x = static_cast<TU128>(b.f) * kPow10[k];
    const auto q = static_cast<uint64_t>(x >> (b.s - 1));
    const uint64_t n = q >> 1;
    const bool pastHalf = std::countr_zero(b.f) + k < b.s - 1;
    return n + (q & (pastHalf | n) & 1);
}

// The fifteen digits of |v| rounded half to even, and the power of ten of
// the first one, as printf's %.15g chooses them.
// 2^-16 <= |v| < 10^15.
bool Round15(double v, uint64_t& digits, int& e10) {
    const TBinary b = Split(v);
    e10 = PowerOfTen(v, b.e2);
    uint64_t n = Rounded(b, 14 - e10);
    if (n == kHigh) {  // 9.99...95 and up: the rounding carried into a new digit
        n = kLow;
        ++e10;
    }
    if (n < kLow || n >= kHigh) return false;
    digits = n;
    return true;
}

// The words are stored as text: their lowest byte comes first.
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t kZeros = 0x3030303030303030ull;  // '0' in every byte

// The four digits of every number below 10^4 as the bytes of a word, the
// first digit lowest (40 kB): a block of four digits is one load instead of
// a dozen operations.
struct TFourDigits {
    uint32_t text[10000];
};

constexpr TFourDigits MakeFourDigits() {
    TFourDigits t{};
    for (uint32_t x = 0; x < 10000; ++x)
        t.text[x] = (0x30 + x / 1000) | (0x30 + x / 100 % 10) << 8 | (0x30 + x / 10 % 10) << 16 |
                    (0x30 + x % 10) << 24;
    return t;
}

constexpr TFourDigits kFourDigits = MakeFourDigits();

// The eight digits of x < 10^8 as the text of one word, the first lowest.
uint64_t EightDigits(uint32_t x) {
    return kFourDigits.text[x / 10000] | static_cast<uint64_t>(kFourDigits.text[x % 10000]) << 32;
}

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
    const TU128 text = static_cast<TU128>(low) << 56 | high >> 8;
    // The last digit is the highest byte: '0's at the end are zero bytes at
    // the top of the word once '0' is taken off every byte. The first digit
    // is never 0.
    const uint64_t lowValues = low ^ kZeros, highValues = high ^ kZeros;
    return {text, lowValues == 0 ? 8 + std::countl_zero(highValues) / 8
                                 : std::countl_zero(lowValues) / 8};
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

// A text of up to 32 bytes in two words, lowest byte first, and its length.
// It is stored as the two words, at once: a reader of the 32 bytes, as the
// writer's memory of its last reals is, then takes them straight from the
// stores instead of waiting for them to reach the cache.
struct TText {
    TU128 lo = 0, hi = 0;
    int len = 0;
};

// The text (at most 16 bytes so far; what lies past its length is dropped)
// with the n bytes of `bytes` after it: a shift by a number of bits that the
// length decides, for the rarer layouts only.
void Append(TText& t, TU128 bytes, int n) {
    const int bits = 8 * t.len;
    if (t.len == 0) {
        t.lo = bytes;
    } else if (t.len < 16) {
        t.lo = (t.lo & ((static_cast<TU128>(1) << bits) - 1)) | bytes << bits;
        t.hi = bytes >> (128 - bits);
    } else {
        t.hi = bytes;
    }
    t.len += n;
}

// 0 <= e10 <= 14: the integer digits, then the point and the fraction's
// digits without its trailing zeros, when any is left.
TText FixedLayout(const TDigits& d, int e10) {
    const int whole = e10 + 1;
    const int fraction = 15 - d.trailingZeros - whole;
    if (fraction <= 0) return {d.text, 0, whole};
    return {WithPoint(d.text, whole), 0, whole + 1 + fraction};
}

// -4 <= e10 <= -1: "0.", the zeros after the point, the digits.
TText SmallLayout(const TDigits& d, int e10) {
    TText t{0x303030302E30ull, 0, 1 - e10};  // "0.0000", its zeros as many as needed
    Append(t, d.text, 15 - d.trailingZeros);
    return t;
}

// The first digit, the point and the others when there are any, then the
// exponent: "1.5E-5", "1E15".
TText ExponentLayout(const TDigits& d, int e10) {
    const int significant = 15 - d.trailingZeros;
    TText t{significant > 1 ? WithPoint(d.text, 1) : d.text, 0,
            significant > 1 ? significant + 1 : 1};
    const int e = e10 < 0 ? -e10 : e10;
    char exponent[4] = {'E'};
    int n = 1;
    if (e10 < 0) exponent[n++] = '-';
    if (e >= 10) exponent[n++] = static_cast<char>('0' + e / 10);
    exponent[n++] = static_cast<char>('0' + e % 10);
    uint32_t bytes = 0;
    std::memcpy(&bytes, exponent, sizeof bytes);
    // Only the exponent's own bytes: the rest of the word is zeros.
    Append(t, bytes & ((uint64_t(1) << 8 * n) - 1), n);
    return t;
}

// %g's layout of the fifteen digits of n with the power of ten e10.
TText Layout(uint64_t n, int e10) {
    const TDigits d = FifteenDigits(n);
    if (e10 >= 0 && e10 < 15) return FixedLayout(d, e10);
    if (e10 >= -4 && e10 < 0) return SmallLayout(d, e10);
    return ExponentLayout(d, e10);
}

// "-" before the text: every byte one place on.
void Negate(TText& t) {
    t.hi = t.hi << 8 | t.lo >> 120;
    t.lo = t.lo << 8 | '-';
    ++t.len;
}

void Store(char* o, const TText& t) {
    std::memcpy(o, &t.lo, sizeof t.lo);
    std::memcpy(o + 16, &t.hi, sizeof t.hi);
}

}  // namespace

// The bits of a positive double order as its value does.
constexpr uint64_t kLeast = std::bit_cast<uint64_t>(0x1p-16);
constexpr uint64_t kBeyond = std::bit_cast<uint64_t>(1e15);

int Digits15(double v, char* out, char* copy) {
    // Zero, the subnormals, the infinities and NaN fall outside too.
    const uint64_t magnitude = std::bit_cast<uint64_t>(v) & ~(uint64_t(1) << 63);
    if (magnitude < kLeast || magnitude >= kBeyond) return 0;
    uint64_t n = 0;
    int e10 = 0;
    if (!Round15(v, n, e10)) return 0;
    TText t = Layout(n, e10);
    if (std::signbit(v)) Negate(t);
    Store(out, t);
    if (copy) Store(copy, t);
    return t.len;
}

}  // namespace varulo
