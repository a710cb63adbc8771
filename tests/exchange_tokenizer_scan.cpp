// The tokenizer passes runs of ordinary units four at a time; on any line it
// must find the fields that a walk unit by unit finds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exchange/tokenizer.h"

using varulo::IntOf;
using varulo::RealOf;
using varulo::TTokenizer;

namespace {

// The splitting rules unit by unit: blanks and tabs separate in the plain
// part, a double quote (dropped) or an equals sign (kept) gives the rest of
// the line to the open field, blanks at the end open an empty last field.
std::vector<std::u16string> Reference(const std::u16string& line) {
    std::vector<std::u16string> fields(1);
    for (size_t k = 0; k < line.size(); ++k) {
        const char16_t c = line[k];
        if (c == u'"' || c == u'=') {
            if (c == u'=') fields.back() += c;
            fields.back() += line.substr(k + 1);
            return fields;
        }
        if (c == u' ' || c == u'\t') {
            if (!fields.back().empty()) fields.emplace_back();
            continue;
        }
        fields.back() += c;
    }
    return fields;
}

TEST(TokenizerScan, FindsTheFieldsOfAWalkUnitByUnit) {
    std::mt19937_64 rng(5);
    // Ordinary units mostly, the special ones now and then, and units just
    // around them (! and # beside the quote, < and > beside =, controls).
    const std::u16string units = u"ci0123.-eEaあ円 \t\"=!#<>\x01\x1f";
    TTokenizer t;
    for (int i = 0; i < 30000; ++i) {
        std::u16string line(rng() % 60, u' ');
        for (char16_t& c : line) c = units[rng() % (rng() % 3 == 0 ? units.size() : 12)];
        t.Split(line);
        std::vector<std::u16string> got;
        for (int f = 0; f < t.N(); ++f) got.emplace_back(t.F(f));
        ASSERT_EQ(got, Reference(line)) << "line " << i << " of " << line.size() << " units";
    }
}

// A line of ASCII bytes is split as the same line of code units, and its
// numbers read as the numbers of those fields.
TEST(TokenizerScan, AsciiBytesSplitAsTheirText) {
    std::mt19937_64 rng(6);
    const std::string units = "ci0123.-eEa \t\"=!#<>$x\x01\x1f";
    TTokenizer t;
    for (int i = 0; i < 30000; ++i) {
        std::string line(rng() % 60, ' ');
        for (char& c : line) c = units[rng() % (rng() % 3 == 0 ? units.size() : 11)];
        const std::u16string wide(line.begin(), line.end());
        const std::vector<std::u16string> want = Reference(wide);
        t.Split(std::string_view(line));
        ASSERT_EQ(t.N(), static_cast<int>(want.size())) << line;
        for (int f = 0; f < t.N(); ++f) {
            const std::string_view a = t.A(f);
            ASSERT_EQ(std::u16string(a.begin(), a.end()), want[f]) << line;
            ASSERT_EQ(t.Real(f), RealOf(want[f])) << line;
            ASSERT_EQ(t.Int(f), IntOf(want[f])) << line;
        }
        std::vector<std::u16string> got;
        for (int f = 0; f < t.N(); ++f) got.emplace_back(t.F(f));
        ASSERT_EQ(got, want) << line;
    }
}

}  // namespace
