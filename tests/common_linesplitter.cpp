// The line splitter passes whole blocks of text at once; on any text it must
// find the lines that a walk unit by unit finds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/MyFunc.h"

using varulo::TLineSplitter;

namespace {

// The rules unit by unit: CR LF, CR and LF end a line, NUL ends the text, a
// break at the very end adds no empty line.
std::vector<std::u16string> Reference(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    bool open = false;
    for (size_t i = 0; i < text.size() && text[i] != u'\0'; ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line.push_back(c);
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

TEST(LineSplitter, FindsTheLinesOfAWalkUnitByUnit) {
    std::mt19937_64 rng(3);
    // Printable text mostly, with every unit at or below CR now and then, and
    // lengths that cross the splitter's blocks of sixteen.
    const std::u16string units = u"abcdefgh 0123.-\tあ\r\n\x0b\x01";
    for (int i = 0; i < 20000; ++i) {
        std::u16string text(rng() % 90, u' ');
        for (char16_t& c : text) c = units[rng() % (rng() % 4 == 0 ? units.size() : 12)];
        if (rng() % 8 == 0 && !text.empty()) text[rng() % text.size()] = u'\0';
        std::vector<std::u16string> got;
        TLineSplitter lines(text);
        for (std::u16string_view line; lines.Next(line);) got.emplace_back(line);
        ASSERT_EQ(got, Reference(text)) << "text " << i << " of " << text.size() << " units";
        std::u16string_view after;
        EXPECT_FALSE(lines.Next(after)) << "after the end";
    }
}

}  // namespace
