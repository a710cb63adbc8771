// Text operations with 0-based indices and the tokenizer's character classes.
#include <gtest/gtest.h>

#include <string>

#include "common/MyFunc.h"

namespace {

// Pins the text helpers down at the level of UTF-16 code units: lengths and indices count units
// from 0. Searching and cutting are tabled with indices before the start, at the end and past it,
// which shorten or empty the result instead of failing. The remaining cases sort text by its unit
// values.
TEST(StrLen, CountsCodeUnits) {
    EXPECT_EQ(StrLen(u""), 0);
    EXPECT_EQ(StrLen(u"abc"), 3);
    EXPECT_EQ(StrLen(u"\U0001F600"), 2);  // a surrogate pair is two positions
}

TEST(StrChar, OneUnit) {
    EXPECT_EQ(StrChar(u"abc", 0), u"a");
    EXPECT_EQ(StrChar(u"abc", 2), u"c");
    // U+1F600 is the pair D83D DE00, so index 1 cuts out the second half alone.
    EXPECT_EQ(StrChar(u"\U0001F600", 1), std::u16string(1, char16_t(0xDE00)));
}

struct PosCase {
    const char16_t* sub;
    const char16_t* text;
    int pos;
};

// -1 means not found, and an empty sub is not found even in an empty text, where
// std::u16string::find would give 0.
TEST(StrPos0, Table) {
    const PosCase cases[] = {
        {u"lg", u"lg3", 0}, {u"ly", u"lg3", -1}, {u"", u"lg3", -1}, {u"a", u"", -1},
        {u"", u"", -1},     {u"3", u"lg3", 2},   {u"aa", u"baaa", 1}, {u"lg3x", u"lg3", -1},
    };
    for (const PosCase& c : cases) {
        EXPECT_EQ(StrPos0(c.sub, c.text), c.pos);
    }
}

struct CutCase {
    const char16_t* text;
    int index;
    int count;  // StrMid only
    const char16_t* from;
    const char16_t* mid;
};

// A negative index counts as 0 and leaves the count whole: "abc" from -1 with count 2 gives "ab",
// not "a".
TEST(StrFromAndStrMid, Table) {
    const CutCase cases[] = {
        {u"file=abc", 5, 3, u"abc", u"abc"},
        {u"file=abc", 20, 3, u"", u""},
        {u"file=abc", 8, 1, u"", u""},   // at the end
        {u"file=abc", 0, 4, u"file=abc", u"file"},
        {u"file=abc", -3, 2, u"file=abc", u"fi"},
        {u"abc", 1, 5, u"bc", u"bc"},
        {u"abc", -1, 2, u"abc", u"ab"},
        {u"abc", 1, 0, u"bc", u""},
        {u"abc", 1, -4, u"bc", u""},
        {u"", 0, 1, u"", u""},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(StrFrom(c.text, c.index), c.from) << c.index;
        EXPECT_EQ(StrMid(c.text, c.index, c.count), c.mid) << c.index << ',' << c.count;
    }
}

TEST(StrNoSpace, DropsBlanksAndControlUnitsOnly) {
    EXPECT_EQ(StrNoSpace(u"a\t \u3000b"), u"ab");
    EXPECT_EQ(StrNoSpace(u"\r\n\x01 x\x1F"), u"x");
    EXPECT_EQ(StrNoSpace(u"\u00A0\u007F\uFF61\u3001"), u"\u00A0\u007F\uFF61\u3001");
    // NUL is dropped like the other control units and does not end the text.
    EXPECT_EQ(StrNoSpace(std::u16string(u"a\0b", 3)), u"ab");
    EXPECT_EQ(StrNoSpace(u"\U0001F600 "), u"\U0001F600");
    EXPECT_EQ(StrNoSpace(u""), u"");
}

struct ClassCase {
    std::u16string text;
    bool hankaku;
};

// Texts are compared whole, in string order, with the ranges from " " to "~" and from U+FF61 to
// U+FF9F. So "~a" sorts after "~" and fails, while U+FF61 U+FFFF still sorts before U+FF9F and
// passes.
TEST(IsHankaku, OneUnitRangesAndWholeTextOrder) {
    const ClassCase cases[] = {
        {u"A", true},       {u" ", true},        {u"~", true},        {u"\u007F", false},
        {u"\u001F", false}, {u"\t", false},      {u"\uFF71", true},   {u"\uFF61", true},
        {u"\uFF9F", true},  {u"\uFF60", false},  {u"\uFFA0", false},  {u"\u3042", false},
        {u"", false},       {u"~a", false},      {u" abc", true},     {u"\uFF9Fx", false},
        {u"\uFF61\uFFFF", true},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(IsHankaku(c.text), c.hankaku) << int(c.text.empty() ? 0 : c.text[0]);
    }
}

TEST(SurrogateKind, ByFirstUnit) {
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xD83D))), 1);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xD800))), 1);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDBFF))), 1);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDE00))), 2);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDC00))), 2);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDFFF))), 2);
    // The first unit alone decides, so the pair after the A does not count.
    EXPECT_EQ(SurrogateKind(u"A\U0001F600"), 0);
    EXPECT_EQ(SurrogateKind(u"\uE000"), 0);
    EXPECT_EQ(SurrogateKind(u"\uD7FF"), 0);
}

}  // namespace
