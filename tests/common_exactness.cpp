// The fast number pieces against their references, on a random sample: the
// plain decimal path against std::from_chars, the fifteen digits against
// std::to_chars with a precision of 15, and the sine and cosine of one
// reduction against DetSin and DetCos. VARULO_EXACT_COUNT sets the sample of
// each (default 1,000,000): run once with tens of millions on both builds.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "common/MyFunc.h"
#include "common/decimal.h"
#include "common/detmath.h"
#include "common/digits15.h"

using varulo::DetCos;
using varulo::DetSin;
using varulo::DetSinCos;
using varulo::Digits15;

namespace {

long long Count() {
    const char* text = std::getenv("VARULO_EXACT_COUNT");
    const long long n = text ? std::atoll(text) : 0;
    return n > 0 ? n : 1000000;
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// A double of any sign, fraction and exponent in [2^lo, 2^hi).
double AnyDouble(std::mt19937_64& rng, int lo, int hi) {
    const int e = lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo));
    return std::bit_cast<double>((rng() & 0x800fffffffffffffull) |
                                 static_cast<uint64_t>(1023 + e) << 52);
}

// Texts as drawings hold them: up to nineteen digits with a point anywhere,
// and every double written in full.
TEST(Exactness, PlainDecimalsAsFromChars) {
    std::mt19937_64 rng(241);
    long long taken = 0;
    const long long n = Count();
    for (long long i = 0; i < n; ++i) {
        char buf[64];
        char* o = buf;
        if (rng() & 1) *o++ = '-';
        if (i % 4 == 3) {
            o = std::to_chars(o, buf + sizeof buf, std::fabs(AnyDouble(rng, -30, 60)),
                              std::chars_format::fixed)
                    .ptr;
        } else {
            const int digits = 1 + static_cast<int>(rng() % 19);
            const int point = static_cast<int>(rng() % static_cast<uint64_t>(digits));
            for (int k = 0; k < digits; ++k) {
                if (k == point && k > 0) *o++ = '.';
                *o++ = static_cast<char>('0' + rng() % 10);
            }
        }
        const std::string_view text(buf, static_cast<size_t>(o - buf));
        double fast = 0, ref = 0;
        if (!varulo::ReadPlainDecimal(text, fast)) continue;
        ++taken;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), ref);
        ASSERT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
        ASSERT_EQ(Bits(fast), Bits(ref)) << text;
    }
    EXPECT_GT(taken, n / 2);
}

std::string General15(double v) {
    char buf[40];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr);
    const size_t e = s.find('e');
    if (e == std::string::npos) return s;
    const bool negative = s[e + 1] == '-';
    std::string exponent = s.substr(e + 2);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return s.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

// Any bits in the magnitudes taken, and coordinates with few decimals.
TEST(Exactness, FifteenDigitsAsToChars) {
    std::mt19937_64 rng(242);
    const long long n = Count();
    for (long long i = 0; i < n; ++i) {
        const double v = i % 2 ? AnyDouble(rng, -17, 51)
                               : static_cast<double>(static_cast<int64_t>(rng() % 2000000000000ull) -
                                                     1000000000000ll) /
                                     1e6;
        char buf[32];
        const int len = Digits15(v, buf);
        if (len == 0) continue;
        ASSERT_EQ(std::string(buf, static_cast<size_t>(len)), General15(v)) << std::hexfloat << v;
    }
}

TEST(Exactness, SineAndCosineOfOneReduction) {
    std::mt19937_64 rng(243);
    const long long n = Count();
    for (long long i = 0; i < n; ++i) {
        const double x = i % 2 ? AnyDouble(rng, -30, 1024)
                               : std::uniform_real_distribution<double>(-1000, 1000)(rng);
        double s = 0, c = 0;
        DetSinCos(x, s, c);
        ASSERT_EQ(Bits(s), Bits(DetSin(x))) << std::hexfloat << x;
        ASSERT_EQ(Bits(c), Bits(DetCos(x))) << std::hexfloat << x;
    }
}

}  // namespace
