// Fifteen significant digits by integer arithmetic: the same text as the
// general formatter for every value it takes, and the others left to it.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "common/MyFunc.h"
#include "common/digits15.h"

using varulo::Digits15;
using varulo::FloatToChars;

namespace {

// What the writer wrote before: to_chars with fifteen digits, its exponent
// as "E-5" / "E20".
std::string General15(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    const size_t e = s.find('e');
    if (e == std::string::npos) return s;
    std::string exponent = s.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, 1);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return s.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

std::string Fast(double v) {
    char buf[32];
    const int n = Digits15(v, buf);
    return std::string(buf, static_cast<size_t>(n));
}

struct Case {
    double value;
    const char* text;  // nullptr: left to the general formatter
};

const Case kCases[] = {
    {1, "1"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {0.30000000000000004, "0.3"},
    {52.4999999785816, "52.4999999785816"},
    {1.0 / 3, "0.333333333333333"},
    {123456789012345.5, "123456789012346"},  // a tie: to the even digit
    {123456789012344.5, "123456789012344"},
    {-123456789012344.5, "-123456789012344"},
    {999999999999999.5, "1E15"},             // rounds up to the next power
    {999999999999999.4, "999999999999999"},
    {0.0001, "0.0001"},
    {0.00012345678901234567, "0.000123456789012346"},
    {1.6e-5, "1.6E-5"},
    {-9.5e-5, "-9.5E-5"},
    {0x1p-16, "1.52587890625E-5"},
    {100, "100"},
    {0.9999999999999999, "1"},               // the rounding carries into the integer
    {9.999999999999999, "10"},
    {999999.99999999999, "1000000"},
    {9999999.5, "9999999.5"},
    {12345678.25, "12345678.25"},
    {120000000000000, "120000000000000"},
    {0, nullptr},
    {-0.0, nullptr},
    {1e15, nullptr},
    {0x1.fffffffffffffp-17, nullptr},
    {1e-5, nullptr},
    {1e300, nullptr},
    {INFINITY, nullptr},
    {NAN, nullptr},
};

TEST(Digits15, Table) {
    for (const Case& c : kCases) {
        if (c.text) {
            EXPECT_EQ(Fast(c.value), c.text) << c.text;
            EXPECT_EQ(Fast(c.value), General15(c.value)) << c.text;
        } else {
            EXPECT_EQ(Fast(c.value), "") << c.value;
        }
    }
}

// Any bits in the magnitudes taken, and the coordinates the writer sees.
TEST(Digits15, SameTextAsTheGeneralFormatter) {
    std::mt19937_64 rng(15);
    std::uniform_int_distribution<int> exponent(-17, 50);
    std::uniform_real_distribution<double> coordinate(-60000, 60000);
    int taken = 0;
    for (int i = 0; i < 1000000; ++i) {
        const uint64_t bits = (rng() & 0x800fffffffffffffull) |
                              static_cast<uint64_t>(1023 + exponent(rng)) << 52;
        for (double v : {std::bit_cast<double>(bits), coordinate(rng)}) {
            const std::string fast = Fast(v);
            if (fast.empty()) continue;
            ++taken;
            ASSERT_EQ(fast, General15(v)) << std::hexfloat << v;
        }
    }
    EXPECT_GT(taken, 1900000);
}

// Numbers with few decimals, as drawings have them: the digits end in runs of
// zeros of every length, in either block of eight.
TEST(Digits15, FewDecimals) {
    std::mt19937_64 rng(24);
    constexpr double kScale[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    for (int i = 0; i < 300000; ++i) {
        const auto m = static_cast<int64_t>(rng() % 100000000000000ull) >> (rng() % 40);
        for (double scale : kScale) {
            const double v = static_cast<double>(rng() % 2 ? m : -m) / scale;
            const std::string fast = Fast(v);
            if (fast.empty()) continue;
            ASSERT_EQ(fast, General15(v)) << std::hexfloat << v;
        }
    }
}

// Ties arise where the value has exactly sixteen significant digits ending
// in 5; both neighbours of the tie go the other way.
TEST(Digits15, TiesAndTheirNeighbours) {
    std::mt19937_64 rng(5);
    int ties = 0;
    for (int i = 0; i < 200000; ++i) {
        const double v = static_cast<double>(rng() % 800000000000000ull + 100000000000000ull) + 0.5;
        for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
            ASSERT_EQ(Fast(w), General15(w)) << std::hexfloat << w;
        }
        ties += v - std::floor(v) == 0.5;
    }
    EXPECT_EQ(ties, 200000);
}

// Around every power of ten in the magnitudes taken the first digit moves
// by one place: the power itself (as read from its text), a few doubles
// either side, and the same of minus the power.
TEST(Digits15, AroundThePowersOfTen) {
    for (int j = -4; j <= 14; ++j) {
        const std::string text = "1e" + std::to_string(j);
        double p = 0;
        std::from_chars(text.data(), text.data() + text.size(), p);
        for (double v = p, down = p, k = 0; k < 4; ++k) {
            v = std::nextafter(v, 1e300);
            down = std::nextafter(down, 0.0);
            for (double w : {p, v, down, -p, -v, -down})
                ASSERT_EQ(Fast(w), General15(w)) << std::hexfloat << w;
        }
    }
}

// FloatToChars takes the same text for every value, with either path.
TEST(Digits15, FloatToCharsAgrees) {
    for (double v : {1.0, -2.5, 1e-7, 1.5e20, 1e15, 0.1, -1e-300, 123456.789}) {
        char buf[32];
        EXPECT_EQ(std::string(buf, static_cast<size_t>(FloatToChars(v, buf))), General15(v)) << v;
    }
}

}  // namespace
