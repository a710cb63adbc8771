// The plain-decimal path of the reader of reals: for every text it takes,
// the very bits that std::from_chars gives; every other text is left to it.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "common/MyFunc.h"
#include "common/decimal.h"

using varulo::FloatToChars;

namespace {

// The reference: from_chars over the whole text; nullopt-like flag when it
// does not take all of it.
bool Reference(const std::string& s, double& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Whenever the fast path takes a text, from_chars takes it too, with the
// same bits.
void ExpectSame(const std::string& s) {
    double fast = 0;
    if (!varulo::ReadPlainDecimal(s, fast)) return;
    double ref = 0;
    ASSERT_TRUE(Reference(s, ref)) << '"' << s << '"';
    ASSERT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(ref)) << '"' << s << '"';
}

struct Case {
    const char* text;
    bool taken;
};

const Case kCases[] = {
    {"0", true},
    {"-0", true},
    {"-0.000", true},
    {"12", true},
    {"-50000.000000", true},
    {"123.456789", true},
    {"0.1", true},
    {"007.50", true},
    {"9007199254740991", true},      // 2^53 - 1
    {"9007199254740993", false},     // not exact: from_chars rounds it
    {"9007199254740993.000", false},
    {"90071992547409910.0", false},  // the zero dropped, still beyond 2^53
    {"900719925474099.10", true},    // its zero dropped, the rest is exact
    {"1234567890.123456789", false}, // twenty digits
    {"0.0000000000000000001", false},
    // From eight to sixteen bytes the integer and the fraction are read a
    // word each; longer runs on either side go digit by digit.
    {"12345678.1234567", true},
    {"-1.0000000", true},
    {"00000000.0000001", true},
    {"1.23456789", true},
    {"123456789.5", true},
    {"12345678", true},
    {"1234.56.7", false},
    {"12345.6-8", false},
    {"1234 5.67", false},
    {"1234567.", false},
    {".1234567", false},
    {"", false},
    {"-", false},
    {".5", false},
    {"5.", false},
    {"+5", false},
    {" 5", false},
    {"5 ", false},
    {"1e5", false},
    {"1.5E3", false},
    {"--5", false},
    {"1..2", false},
    {"0x10", false},
    {"inf", false},
    {"nan", false},
};

TEST(PlainDecimal, Table) {
    for (const Case& c : kCases) {
        double v = 0;
        EXPECT_EQ(varulo::ReadPlainDecimal(c.text, v), c.taken) << '"' << c.text << '"';
        ExpectSame(c.text);
    }
}

TEST(PlainDecimal, SignedZero) {
    double v = 1;
    ASSERT_TRUE(varulo::ReadPlainDecimal("-0.0", v));
    EXPECT_TRUE(std::signbit(v));
}

// Decimals as the host writes them (a few fraction digits), numbers of up to
// nineteen digits anywhere around the point, and texts near the exact limit.
TEST(PlainDecimal, RandomDecimalsAgreeWithFromChars) {
    std::mt19937_64 rng(24);
    int taken = 0;
    for (int i = 0; i < 2000000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        std::string s = rng() % 2 ? "-" : "";
        std::string all;
        for (int k = 0; k < digits; ++k) all.push_back(static_cast<char>('0' + rng() % 10));
        const size_t point = rng() % (all.size() + 1);
        s.append(all, 0, point == 0 ? 1 : point);
        if (point != 0 && point < all.size()) {
            s.push_back('.');
            s.append(all, point);
        }
        if (rng() % 4 == 0) s.append(rng() % 4, '0');
        double v = 0;
        taken += varulo::ReadPlainDecimal(s, v);
        ExpectSame(s);
    }
    EXPECT_GT(taken, 1000000);
}

// The reader as a whole: the narrow StrToFloatN gives from_chars' bits for
// every number the formatter writes.
TEST(PlainDecimal, FormattedNumbersReadBack) {
    std::mt19937_64 rng(8);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    for (int i = 0; i < 500000; ++i) {
        char buf[32];
        const double v = coordinate(rng);
        const std::string s(buf, static_cast<size_t>(FloatToChars(v, buf)));
        double ref = 0;
        ASSERT_TRUE(Reference(s, ref)) << s;
        ASSERT_EQ(std::bit_cast<uint64_t>(StrToFloatN(std::string_view(s))),
                  std::bit_cast<uint64_t>(ref))
            << s;
        ExpectSame(s);
    }
}

}  // namespace
