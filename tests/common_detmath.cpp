// Deterministic sine, cosine and arctangent: the special values, accuracy
// against correctly rounded references, and one checksum that every build
// must reproduce bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/detmath.h"

using varulo::DetAtan2;
using varulo::DetCos;
using varulo::DetSin;
using varulo::DetSinCos;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// Doubles in order as integers: the distance is the number of doubles
// between a and b (0 and -0 count as one apart).
uint64_t UlpDistance(double a, double b) {
    auto ordered = [](double v) {
        const int64_t i = std::bit_cast<int64_t>(v);
        return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
    };
    const int64_t d = ordered(a) - ordered(b);
    return d < 0 ? uint64_t(-d) : uint64_t(d);
}

// The same sequence everywhere (std distributions may differ by library).
struct SplitMix {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) * 0x1p-53; }
    // Sign, fraction and an exponent from lo to hi, all at random.
    double WithExponent(int lo, int hi) {
        const uint64_t r = Next();
        const uint64_t exponent = uint64_t(1023 + lo + int(r % uint64_t(hi - lo + 1)));
        return std::bit_cast<double>((r & (uint64_t(1) << 63)) | (exponent << 52) |
                                     (Next() >> 12));
    }
};

// ---- Special values -----------------------------------------------------------

struct Case1 {
    double x, sin, cos;
};

TEST(DetSinCos, SpecialValuesBitForBit) {
    const Case1 cases[] = {
        {0.0, 0.0, 1.0},
        {-0.0, -0.0, 1.0},
        {kDenormal, kDenormal, 1.0},
        {-kDenormal, -kDenormal, 1.0},
        {kMinNormal, kMinNormal, 1.0},
        {0x1p-30, 0x1p-30, 1.0},  // sin x = x and cos x = 1 below 2^-27
    };
    for (const Case1& c : cases) {
        EXPECT_EQ(Bits(DetSin(c.x)), Bits(c.sin)) << c.x;
        EXPECT_EQ(Bits(DetCos(c.x)), Bits(c.cos)) << c.x;
    }
    for (double x : {kInf, -kInf, kNaN, -kNaN}) {
        EXPECT_TRUE(std::isnan(DetSin(x))) << x;
        EXPECT_TRUE(std::isnan(DetCos(x))) << x;
    }
}

struct Case2 {
    double y, x, angle;
};

// One reduction for both: the bits of DetSin and DetCos, for arguments of
// every size, next to the multiples of pi/4 where the quadrant changes, and
// for the special values.
TEST(DetSinCos, BothAtOnceGiveTheSameBits) {
    std::mt19937_64 rng(24);
    std::vector<double> xs = {0.0, -0.0, kInf, -kInf, kNaN, kMax, -kMax, kMinNormal, kDenormal,
                              0x1p-26, 0x1p-27, -0x1p-27, 0x1.921fb54442d18p-1};
    for (int k = -40; k <= 40; ++k) {
        const double q = k * kPi / 4;
        for (double x = std::nextafter(q, -kInf), n = 0; n < 5; ++n, x = std::nextafter(x, kInf))
            xs.push_back(x);
    }
    std::uniform_int_distribution<int> exponent(-60, 1023);
    for (int i = 0; i < 1000000; ++i) {
        const uint64_t bits = (rng() & 0x800fffffffffffffull) |
                              static_cast<uint64_t>(1023 + exponent(rng) % 1024) << 52;
        xs.push_back(std::bit_cast<double>(bits));
        xs.push_back(std::uniform_real_distribution<double>(-720, 720)(rng));
    }
    for (double x : xs) {
        double s = 1, c = 1;
        DetSinCos(x, s, c);
        ASSERT_EQ(Bits(s), Bits(DetSin(x))) << std::hexfloat << x;
        ASSERT_EQ(Bits(c), Bits(DetCos(x))) << std::hexfloat << x;
    }
}

TEST(DetAtan2, SpecialValuesBitForBit) {
    const Case2 cases[] = {
        {0.0, 0.0, 0.0},           {-0.0, 0.0, -0.0},         {0.0, -0.0, kPi},
        {-0.0, -0.0, -kPi},        {0.0, -1.0, kPi},          {-0.0, -1.0, -kPi},
        {0.0, 5.0, 0.0},           {-0.0, 5.0, -0.0},         {1.0, 0.0, kPi / 2},
        {-1.0, 0.0, -kPi / 2},     {1.0, -0.0, kPi / 2},      {-1.0, -0.0, -kPi / 2},
        {kInf, kInf, kPi / 4},     {kInf, -kInf, 3 * kPi / 4}, {-kInf, kInf, -kPi / 4},
        {-kInf, -kInf, -3 * kPi / 4}, {1.0, kInf, 0.0},       {-1.0, kInf, -0.0},
        {1.0, -kInf, kPi},         {-1.0, -kInf, -kPi},       {kInf, 1.0, kPi / 2},
        {-kInf, -1.0, -kPi / 2},   {kInf, 0.0, kPi / 2},      {-0.0, 1.0, -0.0},
        {kMax, kDenormal, kPi / 2}, {kDenormal, kMax, 0.0},   {-kDenormal, -kMax, -kPi},
        {1e-300, 1e300, 0.0},      {kDenormal, kDenormal, kPi / 4},
    };
    for (const Case2& c : cases) {
        EXPECT_EQ(Bits(DetAtan2(c.y, c.x)), Bits(c.angle)) << c.y << ", " << c.x;
    }
    for (double v : {1.0, -0.0, kInf}) {
        EXPECT_TRUE(std::isnan(DetAtan2(kNaN, v))) << v;
        EXPECT_TRUE(std::isnan(DetAtan2(v, kNaN))) << v;
    }
}

// ---- Known values, correctly rounded --------------------------------------------

TEST(DetSinCos, KnownValues) {
    const Case1 cases[] = {
        {kPi / 2, 1.0, 6.123233995736766e-17},
        {kPi, 1.2246467991473532e-16, -1.0},
        {3 * kPi / 2, -1.0, -1.8369701987210297e-16},
        {2 * kPi, -2.4492935982947064e-16, 1.0},
        {0.5, 0.479425538604203, 0.8775825618903728},
        {1.0, 0.8414709848078965, 0.5403023058681398},
        {1e22, -0.8522008497671888, 0.523214785395139},
        {1e300, -0.8178819121159085, -0.5753861119575491},
        {kMax, 0.004961954789184062, -0.9999876894265599},
        // The double nearest to a multiple of pi/2: cancels 61 bits.
        {6381956970095103 * 0x1p797, 1.0, -4.687165924254628e-19},
    };
    for (const Case1& c : cases) {
        EXPECT_EQ(DetSin(c.x), c.sin) << c.x;
        EXPECT_EQ(DetCos(c.x), c.cos) << c.x;
    }
}

TEST(DetAtan2, KnownValues) {
    const Case2 cases[] = {
        {1, 1, 0.7853981633974483},   {1, -1, 2.356194490192345}, {-1, -1, -2.356194490192345},
        {1, 2, 0.4636476090008061},   {2, 1, 1.1071487177940904}, {1, 3, 0.3217505543966422},
        {3, -4, 2.498091544796509},
    };
    for (const Case2& c : cases) EXPECT_EQ(DetAtan2(c.y, c.x), c.angle) << c.y << ", " << c.x;
}

// tests/fixtures/detmath/reference.txt: correctly rounded values of a sample
// over every range (make_reference.py beside it writes them).
TEST(DetMath, WithinOneUlpOfTheCorrectlyRoundedReference) {
    std::ifstream in(std::string(VARULO_FIXTURES) + "/detmath/reference.txt");
    ASSERT_TRUE(in) << "reference.txt missing";
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::vector<double> v;
        fields >> name;
        for (std::string t; fields >> t;) {
            double d = 0;
            ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), d).ec, std::errc()) << line;
            v.push_back(d);
        }
        double got = 0;
        if (name == "sin" && v.size() == 2) got = DetSin(v[0]);
        else if (name == "cos" && v.size() == 2) got = DetCos(v[0]);
        else if (name == "atan2" && v.size() == 3) got = DetAtan2(v[0], v[1]);
        else FAIL() << "bad line: " << line;
        EXPECT_LE(UlpDistance(got, v.back()), 1u) << line << " got " << got;
        ++count;
    }
    EXPECT_EQ(count, 1210);
}

// ---- Properties over samples ------------------------------------------------------

// Where the platform's own functions are accurate on every build (the kernel
// interval for sine and cosine; everywhere for the arctangent), ours agree
// with them to 1 ulp.
TEST(DetMath, AgreesWithTheLibraryToOneUlp) {
    SplitMix rng{1};
    for (int i = 0; i < 20000; ++i) {
        const double x = rng.Uniform(-kPi / 4, kPi / 4);
        ASSERT_LE(UlpDistance(DetSin(x), std::sin(x)), 1u) << x;
        ASSERT_LE(UlpDistance(DetCos(x), std::cos(x)), 1u) << x;
        const double y = rng.WithExponent(-40, 40), z = rng.WithExponent(-40, 40);
        ASSERT_LE(UlpDistance(DetAtan2(y, z), std::atan2(y, z)), 1u) << y << ", " << z;
        const double u = rng.Uniform(-1e3, 1e3), v = rng.Uniform(-1e3, 1e3);
        ASSERT_LE(UlpDistance(DetAtan2(u, v), std::atan2(u, v)), 1u) << u << ", " << v;
    }
}

// Mirrored drawings stay mirrored to the bit: sine and the arctangent are
// odd, cosine even. And however large the argument, the result is a sine.
TEST(DetMath, SymmetricAndBoundedForEveryExponent) {
    SplitMix rng{2};
    for (int e = -1074; e <= 1023; ++e) {
        for (int i = 0; i < 4; ++i) {
            const double x = e < -1022 ? std::bit_cast<double>(rng.Next() >> (-1011 - e))
                                       : rng.WithExponent(e, e);
            const double s = DetSin(x), c = DetCos(x);
            ASSERT_TRUE(s >= -1 && s <= 1 && c >= -1 && c <= 1) << x;
            ASSERT_EQ(Bits(DetSin(-x)), Bits(-s)) << x;
            ASSERT_EQ(Bits(DetCos(-x)), Bits(c)) << x;
            const double y = rng.WithExponent(-1022, 1023);
            ASSERT_EQ(Bits(DetAtan2(-y, x)), Bits(-DetAtan2(y, x))) << y << ", " << x;
        }
    }
}

// ---- One result on every build ------------------------------------------------------

uint64_t Fnv(uint64_t hash, double v) {
    const uint64_t bits = Bits(v);
    for (int i = 0; i < 8; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001B3;
    return hash;
}

// A million arguments each: moderate and huge ones, some a few ulps from a
// multiple of pi/2, and pairs of every size for the arctangent. The Linux
// and the Windows build must both give this checksum.
TEST(DetMath, SameBitsOnEveryBuild) {
    SplitMix rng{3};
    uint64_t hash = 0xCBF29CE484222325;
    for (int i = 0; i < 1 << 20; ++i) {
        double x = rng.WithExponent(-30, i % 8 == 0 ? 1023 : 40);
        if (i % 8 == 1) {
            const double k = double(1 + rng.Next() % 2000000);
            x = std::bit_cast<double>(Bits(k * (kPi / 2)) + rng.Next() % 5 - 2);
        }
        const double y = rng.WithExponent(-60, 60), z = rng.WithExponent(-60, 60);
        hash = Fnv(hash, DetSin(x));
        hash = Fnv(hash, DetCos(x));
        hash = Fnv(hash, DetAtan2(y, z));
    }
    EXPECT_EQ(hash, 0xBEF47A8E36662D05u);
}

}  // namespace
