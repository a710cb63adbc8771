// The narrow reader of reals takes plain decimals without its own syntax
// check; it must read every text exactly as the full check does, which the
// UTF-16 reader always runs.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "common/MyFunc.h"

namespace {

uint64_t Narrow(const std::string& s) { return std::bit_cast<uint64_t>(StrToFloatN(std::string_view(s))); }

uint64_t Wide(const std::string& s) {
    const std::u16string u(s.begin(), s.end());
    return std::bit_cast<uint64_t>(StrToFloatN(std::u16string_view(u)));
}

TEST(PlainReal, TrickyTexts) {
    const char* const texts[] = {
        "0", "-0", "5.", ".5", "-.5", ".", "-", "+5", " 5", "5 ", "1e5", "1E+05", "1e", "1e-",
        "1.5e-3", "0x10", "1_000", "--5", "inf", "-inf", "nan", "-nan", "infinity", "1e400",
        "-1e400", "1e-400", "4e-320", "2.2250738585072011e-308", "1.7976931348623157e308",
        "1.7976931348623159e308", "007.50", "123456789012345678901234567890", "1..2", "1e5.5",
        "-49876.543211", "",
    };
    for (const char* t : texts) EXPECT_EQ(Narrow(t), Wide(t)) << '"' << t << '"';
}

// Random texts over the characters that matter, and numbers written by the
// formatter in every notation.
TEST(PlainReal, RandomTexts) {
    std::mt19937_64 rng(7);
    const std::string alphabet = "0123456789.-+eE x";
    for (int i = 0; i < 300000; ++i) {
        std::string t(1 + rng() % 9, ' ');
        for (char& c : t) c = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(Narrow(t), Wide(t)) << '"' << t << '"';
    }
    for (int i = 0; i < 100000; ++i) {
        const double v = std::bit_cast<double>(rng());
        for (auto format : {std::chars_format::general, std::chars_format::scientific}) {
            char buf[64];
            const std::string t(buf, std::to_chars(buf, buf + sizeof buf, v, format).ptr);
            ASSERT_EQ(Narrow(t), Wide(t)) << '"' << t << '"';
        }
    }
}

}  // namespace
