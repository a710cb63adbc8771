// Splitting a loaded text into lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MyFunc.h"

using varulo::SplitLines;

namespace {

// Holds SplitLines to a table of break styles, then checks that the lines it returns point into
// the caller's text and are not copies, so that text must outlive them. A break closes a line: a
// final one adds no empty line after itself, while text after the last break still counts as a
// line.
struct LinesCase {
    std::u16string text;
    std::vector<std::u16string> lines;
};

TEST(SplitLines, Table) {
    const LinesCase cases[] = {
        {u"", {}},
        {u"\r\n", {u""}},
        {u"\n", {u""}},
        {u"\r", {u""}},
        {u"a", {u"a"}},
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\r\nb", {u"a", u"b"}},           // missing final break
        {u"a\nb\rc\r\nd", {u"a", u"b", u"c", u"d"}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},    // CR CR LF: a lone CR, then CR LF
        {u"a\n\rb", {u"a", u"", u"b"}},      // LF CR: two breaks
        {u"\n\n", {u"", u""}},
        {u"a\r\n\r\n", {u"a", u""}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {std::u16string(u"a\r\nb\0c\r\nd", 9), {u"a", u"b"}},  // NUL ends the text
        {std::u16string(u"a\r\n\0b", 5), {u"a"}},
        {std::u16string(u"\0a", 2), {}},
        {u" x \t\r\n", {u" x \t"}},
    };
    for (const LinesCase& c : cases) {
        std::vector<std::u16string_view> got = SplitLines(c.text);
        std::vector<std::u16string> lines(got.begin(), got.end());
        EXPECT_EQ(lines, c.lines) << "case of " << c.text.size() << " units";
    }
}

TEST(SplitLines, LinesAreViewsIntoTheText) {
    std::u16string text = u"ab\r\ncd";
    std::vector<std::u16string_view> lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].data(), text.data());
    // "ab" takes two units and CR LF two more, so the second line starts at unit 4.
    EXPECT_EQ(lines[1].data(), text.data() + 4);
}

}  // namespace
