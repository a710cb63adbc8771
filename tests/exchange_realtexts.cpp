// The writer copies the text of a real it has just formatted: every line of
// a chain of lines, whose vertices it meets twice, must read as if each of
// its numbers had been formatted afresh.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"

using varulo::FloatToChars;

namespace {

std::string Text(double v) {
    char buf[32];
    return std::string(buf, static_cast<size_t>(FloatToChars(v, buf)));
}

TEST(RealTexts, ChainsReadAsFormattedAfresh) {
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    TJGdata d;
    std::string expected;
    double x = 1, y = 2;
    for (int i = 0; i < 20000; ++i) {
        // Mostly a chain; now and then a vertex that differs from the last in
        // low bits only (the lowest, or one that shows in fifteen digits), or
        // in its sign, or a line elsewhere.
        double nx = coordinate(rng), ny = coordinate(rng);
        if (i % 7 == 0) nx = std::bit_cast<double>(std::bit_cast<uint64_t>(x) ^ 1);
        if (i % 5 == 0) nx = std::bit_cast<double>(std::bit_cast<uint64_t>(x) ^ (1u << 30));
        if (i % 11 == 0) ny = -y;
        if (i % 13 == 0) {
            x = coordinate(rng);
            y = coordinate(rng);
        }
        d.S_Line(x, y, nx, ny);
        if (!(std::fabs(x - nx) < 1e-10 && std::fabs(y - ny) < 1e-10))
            expected += Text(x) + " " + Text(y) + " " + Text(nx) + " " + Text(ny) + "\r\n";
        x = nx;
        y = ny;
    }
    EXPECT_EQ(d.TempFileBytes(), expected);
}

}  // namespace
