// A plain decimal as the quotient of two exact doubles.
#include "common/decimal.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace varulo {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

constexpr uint64_t kExact = uint64_t(1) << 53;  // every integer up to here is a double
constexpr size_t kMostDigits = 19;              // their integer fits 64 bits

unsigned DigitAt(const char* p) { return static_cast<unsigned char>(*p) - unsigned('0'); }

// The digits from p on into m; the end of the run. Two at a time while two
// are left: half the steps, each of two independent tests.
const char* Digits(const char* p, const char* end, uint64_t& m) {
    for (; end - p >= 2; p += 2) {
        const unsigned d0 = DigitAt(p), d1 = DigitAt(p + 1);
        if (d0 >= 10 || d1 >= 10) break;
        m = m * 100 + (d0 * 10 + d1);
    }
    for (unsigned d; p < end && (d = DigitAt(p)) < 10; ++p) m = m * 10 + d;
    return p;
}

// The general way, digit by digit: any length, and the fraction's trailing
// zeros dropped where m would not be exact with them.
bool ReadByDigits(const char* p, const char* const end, bool negative, double& v) {
    uint64_t m = 0;
    const char* const first = p;
    p = Digits(p, end, m);
    const size_t whole = static_cast<size_t>(p - first);
    size_t fraction = 0;
    if (p < end && *p == '.') {
        const char* const f = ++p;
        p = Digits(p, end, m);
        fraction = static_cast<size_t>(p - f);
        if (fraction == 0) return false;
    }
    if (p != end || whole == 0 || whole + fraction > kMostDigits) return false;
    // Zeros at the end of the fraction change neither the value nor, once
    // dropped, the exactness of the quotient.
    while (m >= kExact && fraction > 0 && m % 10 == 0) {
        m /= 10;
        --fraction;
    }
    if (m >= kExact) return false;
    const double q = static_cast<double>(m) / kPow10[fraction];
    v = negative ? -q : q;
    return true;
}

// ---- eight bytes at once ------------------------------------------------------

constexpr uint64_t kEach(uint8_t b) { return 0x0101010101010101ull * b; }

uint64_t Load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The mark (0x80) of every byte of w that is a digit: at least '0', below
// ':' and below 0x80; the sums stay within their bytes.
uint64_t DigitMarks(uint64_t w) {
    return (w + kEach(0x80 - '0')) & ~(w + kEach(0x80 - ':')) & ~w & kEach(0x80);
}

// The value of up to eight digits whose values fill the top bytes of w,
// zeros below them (the first digit lowest): pairs, then fours, then eight.
uint64_t EightDigits(uint64_t w) {
    w = w * 10 + (w >> 8);  // each pair in the lower byte of its two
    constexpr uint64_t kPairs = 0x000000FF000000FFull;
    return ((w & kPairs) * (100 + (1000000ull << 32)) +
            ((w >> 16) & kPairs) * (1 + (10000ull << 32))) >> 32;
}

// The usual field, n from 8 to 16 bytes without its sign: one to eight
// digits, the point, one to seven digits. The first eight bytes hold the
// integer's digits and the last eight the fraction's, each read in one
// word; at most fifteen digits, so m is exact. False for every other text,
// which the general way then reads.
bool ReadWords(const char* p, size_t n, bool negative, double& v) {
    const uint64_t head = Load8(p), tail = Load8(p + n - 8);
    const uint64_t notDigits = ~DigitMarks(head) & kEach(0x80);
    const size_t whole = notDigits ? static_cast<size_t>(std::countr_zero(notDigits)) / 8 : 8;
    const size_t fraction = n - whole - 1;
    if (whole == 0 || whole >= n || p[whole] != '.' || fraction == 0 || fraction > 7) return false;
    // The fraction's digits are the top bytes of the tail.
    const auto below = static_cast<int>(8 * (8 - fraction));
    if (DigitMarks(tail) >> below != kEach(0x80) >> below) return false;
    // Digits move to the top of their word; what was after them drops out.
    const uint64_t integer = EightDigits((head - kEach('0')) << (64 - 8 * whole));
    const uint64_t decimals = EightDigits((tail >> below << below) - (kEach('0') >> below << below));
    const double q = static_cast<double>(integer * kPow10Int[fraction] + decimals) / kPow10[fraction];
    v = negative ? -q : q;
    return true;
}

}  // namespace

bool ReadPlainDecimal(std::string_view s, double& v) {
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const auto n = static_cast<size_t>(end - p);
    if (n >= 8 && n <= 16 && ReadWords(p, n, negative, v)) return true;
    return ReadByDigits(p, end, negative, v);
}

}  // namespace varulo
