// Text <-> number conversions: the forgiving readers and the exact writers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "common/MyFunc.h"

using varulo::FloatToChars;
using varulo::IntToChars;
using varulo::TryStrToFloatN;
using varulo::TryStrToIntN;

namespace {

// Holds the readers of numbers and their writers to tables, then sends values through both
// directions. The integer and real tables each serve the UTF-16 reader, the narrow reader and the
// Try form, which can tell a written zero from a text that is no number. U and N convert unit by
// unit, which is right for ASCII alone, and the table texts keep to that.
std::u16string U(std::string_view s) { return std::u16string(s.begin(), s.end()); }
std::string N(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct IntCase {
    const char* text;
    int32_t value;
};

// The value 0 also stands for a text that is no number. Hexadecimal, after $, x or 0x, takes up to
// eight digits as the 32 bits of the result, so 0XFFFFFFFF is -1. A minus is applied afterwards:
// -$10 is -16, and -$80000000 stays the minimum, whose negation does not fit.
const IntCase kIntCases[] = {
    {"0", 0},
    {"42", 42},
    {"   42", 42},
    {"+42", 42},
    {"-42", -42},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<int32_t>::min()},
    {"2147483648", 0},           // beyond the range: invalid, not wrapped
    {"-2147483649", 0},
    {"99999999999999999999", 0},
    {"$F", 15},
    {"$a", 10},
    {"xFF", 255},
    {"X10", 16},
    {"0x7fffffff", 2147483647},
    {"0XFFFFFFFF", -1},          // eight digits: the same 32 bits
    {"$80000000", std::numeric_limits<int32_t>::min()},
    {"-$10", -16},
    {"-$80000000", std::numeric_limits<int32_t>::min()},
    {"$000000001", 0},           // nine digits
    {"$", 0},
    {"0x", 0},
    {"$G", 0},
    {"", 0},
    {"   ", 0},
    {"-", 0},
    {"+-1", 0},
    {"42 ", 0},                  // trailing blank
    {"\t42", 0},                 // only U+0020 is a blank
    {"4 2", 0},
    {"1.0", 0},
    {"1e3", 0},
    {"- 1", 0},
};

TEST(StrToIntN, TableOfTexts) {
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(StrToIntN(U(c.text)), c.value) << "u16 \"" << c.text << '"';
        EXPECT_EQ(StrToIntN(std::string_view(c.text)), c.value) << "narrow \"" << c.text << '"';
    }
}

// The texts of the table that spell a number whose value is 0.
bool SpellsZero(std::string_view text) { return text == "0"; }

TEST(TryStrToIntN, AgreesWithStrToIntNAndTellsZeroFromNoNumber) {
    for (const IntCase& c : kIntCases) {
        // On a text that is no number the output must keep this marker.
        int32_t v = 12345;
        const bool number = TryStrToIntN(U(c.text), v);
        EXPECT_EQ(number, c.value != 0 || SpellsZero(c.text)) << '"' << c.text << '"';
        EXPECT_EQ(v, number ? c.value : 12345) << '"' << c.text << '"';
    }
}

TEST(StrToIntN, NonAsciiUnitsAreNotDigits) {
    EXPECT_EQ(StrToIntN(u"\uFF11"), 0);      // full-width digit one
    // The length of 2 keeps the NUL in the string; the reader must refuse it as a unit of the
    // text, not stop there and return 1.
    EXPECT_EQ(StrToIntN(std::u16string(u"1\0", 2)), 0);
    EXPECT_EQ(StrToIntN(u"\u3000" u"1"), 0);  // ideographic blank is no blank here
}

struct FloatCase {
    const char* text;
    double value;
};

// 0.0 stands both for a true zero and for a refused text; kZeroNumbers below tells them apart.
// Underflow keeps its sign, so -1e-400 is -0.0. 1.7976931348623159e308 lies more than half a step
// above the largest double and overflows, while the same number ending in 57 is that double.
const FloatCase kFloatCases[] = {
    {"0", 0.0},
    {"72", 72.0},
    {"  -0.25", -0.25},
    {"+1.5", 1.5},
    {"5.", 5.0},
    {".5", 0.5},
    {"-.5", -0.5},
    {"1e3", 1000.0},
    {"1E+3", 1000.0},
    {"2.5e-3", 0.0025},
    {"0.1", 0.1},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},  // denormal kept
    {"1e-310", 1e-310},
    {"1e-400", 0.0},             // underflow: the nearest double
    {"-1e-400", -0.0},
    {"1e-99999999999999999999", 0.0},
    {"1e999", 0.0},              // overflow: not a number
    {"-1e999", 0.0},
    {"1.7976931348623159e308", 0.0},
    {"1e99999999999999999999", 0.0},
    {"0e99999", 0.0},
    {"", 0.0},
    {".", 0.0},
    {"-", 0.0},
    {"e5", 0.0},
    {"1e", 0.0},
    {"1e+", 0.0},
    {"1.5 ", 0.0},
    {"1,5", 0.0},
    {"1..5", 0.0},
    {"inf", 0.0},
    {"-infinity", 0.0},
    {"nan", 0.0},
    {"0x1p3", 0.0},
    {"$10", 0.0},
    {"1_000", 0.0},
    {"\t1", 0.0},
};

TEST(StrToFloatN, TableOfTexts) {
    for (const FloatCase& c : kFloatCases) {
        double u16 = StrToFloatN(U(c.text));
        double narrow = StrToFloatN(std::string_view(c.text));
        // Bits are compared because == would accept 0.0 where -0.0 is expected.
        EXPECT_EQ(std::bit_cast<uint64_t>(u16), std::bit_cast<uint64_t>(c.value))
            << "u16 \"" << c.text << "\" gave " << u16;
        EXPECT_EQ(std::bit_cast<uint64_t>(narrow), std::bit_cast<uint64_t>(c.value))
            << "narrow \"" << c.text << "\" gave " << narrow;
    }
}

// Underflow is the nearest double, a number; overflow is none.
const char* const kZeroNumbers[] = {"0", "1e-400", "-1e-400", "1e-99999999999999999999",
                                    "0e99999"};

TEST(TryStrToFloatN, AgreesWithStrToFloatNAndTellsZeroFromNoNumber) {
    for (const FloatCase& c : kFloatCases) {
        bool zero = false;
        // The match goes by text, since the value 0.0 cannot show whether the text was a number.
        for (const char* z : kZeroNumbers) zero = zero || std::strcmp(z, c.text) == 0;
        double v = 12345;
        const bool number = TryStrToFloatN(U(c.text), v);
        EXPECT_EQ(number, c.value != 0 || zero) << '"' << c.text << '"';
        EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(number ? c.value : 12345.0))
            << '"' << c.text << '"';
    }
    // Length alone decides nothing: 1 with 400 zeros after it is beyond the double range and
    // refused, while 0. with 400 zeros is a plain zero and accepted.
    double v = 0;
    EXPECT_FALSE(TryStrToFloatN(U("1" + std::string(400, '0')), v));
    EXPECT_TRUE(TryStrToFloatN(U("0." + std::string(400, '0')), v));
}

TEST(StrToFloatN, LongTextsAreReadWhole) {
    // Longer than any stack buffer: 300 zeros after the point, then a digit.
    std::string tiny = "0." + std::string(300, '0') + "1e301";
    // The digit stands at 1e-301 and the exponent lifts it to 1. A reader that cut the text short
    // would lose one or both.
    EXPECT_EQ(StrToFloatN(U(tiny)), 1.0);
    EXPECT_EQ(StrToFloatN(std::string_view(tiny)), 1.0);
    std::string big = "1" + std::string(400, '0') + "e-400";
    // The digits alone, 1e400, would overflow; with the exponent the value is 1, so the range may
    // be judged on the whole number only.
    EXPECT_EQ(StrToFloatN(U(big)), 1.0);
    std::string overflow = "1" + std::string(400, '0');
    EXPECT_EQ(StrToFloatN(U(overflow)), 0.0);
}

TEST(StrToFloatN, NonAsciiUnitsAreRejected) {
    EXPECT_EQ(StrToFloatN(u"1\uFF0E5"), 0.0);  // full-width full stop
    EXPECT_EQ(StrToFloatN(u"\u0131nf"), 0.0);
    EXPECT_EQ(StrToFloatN(std::u16string(u"2\0", 2)), 0.0);
}

TEST(IntToStrN, Table) {
    EXPECT_EQ(IntToStrN(0), u"0");
    EXPECT_EQ(IntToStrN(10), u"10");
    EXPECT_EQ(IntToStrN(-7), u"-7");
    EXPECT_EQ(IntToStrN(std::numeric_limits<int32_t>::max()), u"2147483647");
    EXPECT_EQ(IntToStrN(std::numeric_limits<int32_t>::min()), u"-2147483648");
    char buf[16];
    // The minimum is spelled as a difference because 2147483648 does not fit an int32_t.
    // IntToChars returns the length, which bounds the string here without a closing NUL.
    EXPECT_EQ(std::string(buf, IntToChars(-2147483647 - 1, buf)), "-2147483648");
}

struct FormatCase {
    double value;
    const char* text;
};

// At most fifteen significant digits are written, without trailing zeros, and in fixed form from
// 0.0001 up to below 1E15. The form is chosen after rounding: 999999999999999.75 becomes 1E15 at
// fifteen digits and so takes the exponent form. The exponent has no plus sign and no leading
// zeros, and -0.0 loses its sign.
const FormatCase kFormatCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {10.0, "10"},
    {72.0, "72"},
    {0.5, "0.5"},
    {-0.25, "-0.25"},
    {0.1, "0.1"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {0.0001, "0.0001"},
    {0.00012345, "0.00012345"},
    {0.00001, "1E-5"},
    {-0.000015, "-1.5E-5"},
    {9.99999999999999e-5, "9.99999999999999E-5"},
    {9.999999999999999e-5, "0.0001"},    // rounds to 1E-4: fixed
    {1e20, "1E20"},
    {1.5e20, "1.5E20"},
    {-1.5e20, "-1.5E20"},
    {1e15, "1E15"},
    {999999999999999.0, "999999999999999"},
    {999999999999999.75, "1E15"},        // rounds to 1E15: exponent form
    {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1.23456789012346E15"},
    {55.01078, "55.01078"},
    {1e100, "1E100"},
    {1e-100, "1E-100"},
    // Rounded up this would lie beyond the double range and read as no number.
    {1.7976931348623157e308, "1.79769313486231E308"},
    {-1.797693134862315e308, "-1.79769313486231E308"},
    {1.79769313486231e308, "1.79769313486231E308"},
    {-4.9406564584124654e-324, "-4.94065645841247E-324"},
    {std::numeric_limits<double>::infinity(), "0"},   // never written; no crash
    {-std::numeric_limits<double>::infinity(), "0"},
    {std::numeric_limits<double>::quiet_NaN(), "0"},
};

TEST(FloatToStrN, TableOfValues) {
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(N(FloatToStrN(c.value)), c.text) << c.value;
        char buf[32];
        // The returned length ends the text, so the comparison needs no closing NUL in the buffer.
        int n = FloatToChars(c.value, buf);
        EXPECT_EQ(std::string(buf, size_t(n)), c.text) << c.value;
    }
}

// What the writer writes, the reader reads back to the same 15 digits.
TEST(FloatToStrN, ReadsBackToTheRoundedValue) {
    const double values[] = {0.1,     -123.456,   1e-5,    6.02214076e23, 1.0 / 7.0,
                             -1e-300, 299792.458, 5e-324, -1.7976931348623157e308};
    for (double v : values) {
        std::u16string text = FloatToStrN(v);
        double back = StrToFloatN(text);
        EXPECT_EQ(FloatToStrN(back), text) << v;
        // Rounding to fifteen digits moves a value by at most 5e-15 of its size, within the 1e-14
        // allowed. For 5e-324 the product underflows to 0, so there the value must come back
        // exactly.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

// The parts add up as red + green * 256 + blue * 65536, so 1, 2, 3 give 1 + 512 + 196608 = 197121.
// Blue 32768 gives 2^31, one past the largest int32_t, and has to wrap to the minimum.
TEST(RGBColor, PacksWithoutMasking) {
    EXPECT_EQ(RGBColor(255, 0, 0), 255);
    EXPECT_EQ(RGBColor(0, 255, 0), 65280);
    EXPECT_EQ(RGBColor(0, 0, 255), 16711680);
    EXPECT_EQ(RGBColor(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(RGBColor(256, 0, 0), 256);       // spills into green, not masked
    EXPECT_EQ(RGBColor(-1, 0, 0), -1);
    EXPECT_EQ(RGBColor(0, 0, 32768), std::numeric_limits<int32_t>::min());  // wraps, no overflow
}

}  // namespace
