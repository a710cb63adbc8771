// Splitting a line of the exchange file into fields, and the numbers of a
// field.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/MyFunc.h"
#include "exchange/tokenizer.h"

using varulo::IntOf;
using varulo::RealOf;
using varulo::TTokenizer;

namespace {

// Copies each field into a string of its own, so the result outlives the next Split and can be
// compared as a whole.
std::vector<std::u16string> FieldsOf(const TTokenizer& t) {
    std::vector<std::u16string> fields;
    for (int i = 0; i < t.N(); ++i) fields.emplace_back(t.F(i));
    return fields;
}

// One line and the fields it must give; what is printed when the row fails. Even an empty line
// expects one empty field, so no row has an empty list.
struct SplitCase {
    const char* what;
    std::u16string line;
    std::vector<std::u16string> fields;
};

TEST(TTokenizer, SplitsLines) {
    // A blank opens a new field only when the open one already holds something. In "ci 1 \t  " the
    // blank after 1 opens an empty field, and the tab and blanks that follow find it still empty
    // and add none. The same rule swallows leading blanks, and leaves a single empty field for a
    // line of blanks.
    const SplitCase cases[] = {
        {"empty line", u"", {u""}},
        {"blanks only", u"   ", {u""}},
        {"tabs only", u"\t\t", {u""}},
        {"lone quote", u"\"", {u""}},
        {"plain record", u"ci 1 2 3", {u"ci", u"1", u"2", u"3"}},
        {"leading blanks", u"  ci 1", {u"ci", u"1"}},
        {"tab separates", u"ci\t1\t 2", {u"ci", u"1", u"2"}},
        {"run of blanks separates once", u"ci   1  2", {u"ci", u"1", u"2"}},
        {"trailing blank opens an empty field", u"ci 1 ", {u"ci", u"1", u""}},
        {"trailing run opens one empty field", u"ci 1 \t  ", {u"ci", u"1", u""}},
        {"quote: the rest is one field with its blanks",
         u"ch 1 2 3 4 \"a  b \"c\" ",
         {u"ch", u"1", u"2", u"3", u"4", u"a  b \"c\" "}},
        {"quote after a blank opens an empty text", u"ch 1 2 3 4 \"",
         {u"ch", u"1", u"2", u"3", u"4", u""}},
        {"quote inside a field joins the rest to it", u"ab\"cd ef", {u"abcd ef"}},
        {"font written with a quote", u"cn\"$MS Gothic Bold", {u"cn$MS Gothic Bold"}},
        {"equals sign is kept and ends the plain part", u"file=C:\\My Plans\\a b.jww",
         {u"file=C:\\My Plans\\a b.jww"}},
        {"equals sign after a field", u"x y=1 \"2", {u"x", u"y=1 \"2"}},
        {"ideographic blank is an ordinary character", u"a\u3000b c", {u"a\u3000b", u"c"}},
        {"control characters are ordinary", u"a\x01\x1f" u"b c", {u"a\x01\x1f" u"b", u"c"}},
        {"half-width katakana are kept", u"ch 1 2 3 4 ｱｲｳ\uFF61\uFF9F",
         {u"ch", u"1", u"2", u"3", u"4", u"ｱｲｳ\uFF61\uFF9F"}},
        {"surrogate pair is kept", u"ch 1 2 3 4 \U0001F600x", {u"ch", u"1", u"2", u"3", u"4",
                                                             u"\U0001F600x"}},
        {"lone surrogates are kept", u"\xD800 a\xDC00", {u"\xD800", u"a\xDC00"}},
    };
    // Shared by all rows, so each split also runs over whatever the row before left behind.
    TTokenizer t;
    for (const SplitCase& c : cases) {
        t.Split(c.line);
        EXPECT_EQ(FieldsOf(t), c.fields) << c.what;
        EXPECT_EQ(t.N(), static_cast<int>(c.fields.size())) << c.what;
    }
}

TEST(TTokenizer, MissingFieldsAreEmptyAndZero) {
    TTokenizer t;
    // Gives fields 0 and 1 only, so index 2 is the first one past the end.
    t.Split(u"ci 1");
    EXPECT_EQ(t.F(2), u"");
    EXPECT_EQ(t.F(-1), u"");
    EXPECT_EQ(t.F(400), u"");
    EXPECT_EQ(t.Real(5), 0.0);
    EXPECT_EQ(t.Int(5), 0);
}

// One tokenizer serves a whole file: a shorter line after a longer one must
// not show any of the longer line's fields.
TEST(TTokenizer, ReusedForTheNextLine) {
    TTokenizer t;
    // Six fields, the third being "2". If the next Split left them readable, F(2) would return
    // that "2" instead of an empty text.
    t.Split(u"ch 1 2 3 4 \"long text with blanks");
    t.Split(u"ci 5");
    EXPECT_EQ(FieldsOf(t), (std::vector<std::u16string>{u"ci", u"5"}));
    EXPECT_EQ(t.F(2), u"");
}

TEST(TTokenizer, HasNoLimitOnTheFieldCount) {
    std::u16string line = u"hrgb";
    for (int k = 1; k < 20000; ++k) {
        line += u' ';
        // Field k holds the last digit of k, so a field's text tells whether the index is right:
        // 400 gives 0 and 19999 gives 9. With hrgb as field 0 the line has 20000 fields.
        line += static_cast<char16_t>(u'0' + k % 10);
    }
    TTokenizer t;
    t.Split(line);
    ASSERT_EQ(t.N(), 20000);
    EXPECT_EQ(t.F(0), u"hrgb");
    EXPECT_EQ(t.F(400), u"0");
    EXPECT_EQ(t.Int(19999), 9);
}

// The narrow fast path must agree with the general conversions.
TEST(FieldNumbers, AgreeWithTheGeneralConversions) {
    // The padded and long texts fall on both sides of 64 units: 63 blanks and a 7 make 64, one
    // more blank makes 65, and "0." with 62 or 63 fives does the same. 2147483648 is one more than
    // a 32-bit int can hold, and 1e999 and 1e-400 lie outside the range of a double.
    const std::u16string texts[] = {
        u"", u"0", u"1.5", u"-2.5E3", u"  3", u"3 ", u"1,5", u"abc", u"1e999", u"-1e999",
        u"NaN", u"inf", u"1e-400", u"$1F", u"0x10", u"2147483648", u"-2147483648",
        u"１２",  // full-width digits
        u"1\u00B72", std::u16string(63, u' ') + u"7", std::u16string(64, u' ') + u"7",
        std::u16string(200, u' ') + u"7", u"0." + std::u16string(62, u'5'),
        u"0." + std::u16string(63, u'5'), u"0." + std::u16string(300, u'1'),
    };
    for (const std::u16string& s : texts) {
        // Compared exactly, without a tolerance. A NaN from both sides would fail too, since NaN
        // equals nothing.
        EXPECT_EQ(RealOf(s), StrToFloatN(s)) << "text of " << s.size() << " units";
        EXPECT_EQ(IntOf(s), StrToIntN(s)) << "text of " << s.size() << " units";
    }
}

TEST(FieldNumbers, RandomNumbersAgreeWithTheGeneralConversions) {
    // The fixed seed gives the same texts on each run, so the case number in a failure is enough
    // to find the text again.
    std::mt19937 gen(7);
    const char alphabet[] = "0123456789.-+eE $x ";
    for (int k = 0; k < 5000; ++k) {
        std::u16string s;
        const int len = static_cast<int>(gen() % 24);
        // 19 is the number of characters without the closing NUL, which must stay out of the
        // texts. The blank stands in the alphabet twice and so comes up twice as often.
        for (int i = 0; i < len; ++i) s.push_back(static_cast<char16_t>(alphabet[gen() % 19]));
        ASSERT_EQ(RealOf(s), StrToFloatN(s)) << "case " << k;
        ASSERT_EQ(IntOf(s), StrToIntN(s)) << "case " << k;
    }
}

// Text too large for a double and the spelled-out names both read as 0, so a caller gets a finite
// number from them.
TEST(FieldNumbers, NeverInfinityOrNaN) {
    for (const char16_t* s : {u"1e999", u"-1e999", u"NaN", u"nan", u"inf", u"-Infinity"})
        EXPECT_EQ(RealOf(s), 0.0) << "text " << StrLen(s);
}

}  // namespace
