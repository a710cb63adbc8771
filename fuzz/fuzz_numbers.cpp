// The number conversions. Any text: StrToIntN and StrToFloatN give a finite
// value, the same for the narrow and the UTF-16 form, and 0 for a text the
// grammar refuses. Any finite double: FloatToStrN writes a number in the
// exchange file's form that StrToFloatN reads back as the value rounded to
// 15 significant digits. Any integer: IntToStrN reads back exactly.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "common/MyFunc.h"
#include "harness.h"

using varulo::FloatToChars;

namespace {

using fuzz::Require;

// ---- an independent reading of the two grammars ----------------------------

struct Cursor {
    std::string_view s;
    size_t k = 0;
    bool Eat(char c) { return k < s.size() && s[k] == c && (++k, true); }
    size_t Digits(bool (*is)(char)) {
        const size_t from = k;
        while (k < s.size() && is(s[k])) ++k;
        return k - from;
    }
    void Blanks() { while (Eat(' ')) {} }
    bool AtEnd() const { return k == s.size(); }
};

bool Dec(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return Dec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsRealText(std::string_view s) {
    Cursor c{s};
    c.Blanks();
    if (!c.Eat('-')) c.Eat('+');
    size_t digits = c.Digits(Dec);
    if (c.Eat('.')) digits += c.Digits(Dec);
    if (digits == 0) return false;
    if (c.Eat('e') || c.Eat('E')) {
        if (!c.Eat('-')) c.Eat('+');
        if (c.Digits(Dec) == 0) return false;
    }
    return c.AtEnd();
}

// The value of a valid integer text, or nothing.
bool IntValue(std::string_view s, int32_t& v) {
    Cursor c{s};
    c.Blanks();
    const bool negative = c.Eat('-');
    if (!negative) c.Eat('+');
    const size_t at = c.k;
    const bool hex = c.Eat('$') || c.Eat('x') || c.Eat('X') ||
                     (c.Eat('0') && (c.Eat('x') || c.Eat('X') || (c.k = at, false)));
    const size_t from = c.k;
    const size_t n = c.Digits(hex ? Hex : Dec);
    if (n == 0 || !c.AtEnd()) return false;
    const std::string_view digits = s.substr(from, n);
    if (hex) {
        if (n > 8) return false;
        uint32_t u = 0;
        std::from_chars(digits.data(), digits.data() + n, u, 16);
        v = static_cast<int32_t>(negative ? 0u - u : u);
        return true;
    }
    int64_t w = 0;
    for (char d : digits) w = std::min<int64_t>(w * 10 + (d - '0'), int64_t(1) << 40);
    if (negative) w = -w;
    if (w < std::numeric_limits<int32_t>::min() || w > std::numeric_limits<int32_t>::max())
        return false;
    v = static_cast<int32_t>(w);
    return true;
}

// ---- the properties ---------------------------------------------------------

bool SameDouble(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

void CheckText(std::string_view narrow) {
    const std::u16string wide(narrow.begin(), narrow.end());
    const double real = StrToFloatN(narrow);
    Require(std::isfinite(real), "StrToFloatN gave a non-finite value", narrow);
    Require(SameDouble(real, StrToFloatN(std::u16string_view(wide))),
            "StrToFloatN differs between the narrow and the UTF-16 text", narrow);
    if (!IsRealText(narrow))
        Require(real == 0, "StrToFloatN read a text outside its grammar", narrow);

    const int32_t whole = StrToIntN(narrow);
    Require(whole == StrToIntN(std::u16string_view(wide)),
            "StrToIntN differs between the narrow and the UTF-16 text", narrow);
    int32_t expected = 0;
    if (!IntValue(narrow, expected)) expected = 0;
    Require(whole == expected, "StrToIntN disagrees with the grammar", narrow);
}

// UTF-16 units beyond ASCII are never part of a number.
void CheckWideText(const uint8_t* data, size_t size) {
    std::u16string wide(size / 2, u'\0');
    for (size_t k = 0; k < wide.size(); ++k)
        wide[k] = static_cast<char16_t>(data[2 * k] | data[2 * k + 1] << 8);
    const double real = StrToFloatN(std::u16string_view(wide));
    Require(std::isfinite(real), "StrToFloatN gave a non-finite value for UTF-16 text");
    bool ascii = true;
    for (char16_t c : wide) ascii = ascii && c < 0x80;
    if (!ascii) {
        Require(real == 0, "StrToFloatN read a text with a unit beyond ASCII");
        Require(StrToIntN(std::u16string_view(wide)) == 0,
                "StrToIntN read a text with a unit beyond ASCII");
    }
}

// The value rounded to 15 significant digits, read back; the largest such
// value below the double range where the rounding leaves it.
double Rounded15(double v) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    double r = 0;
    if (std::from_chars(buf, end, r).ec == std::errc::result_out_of_range && std::fabs(v) > 1)
        return std::copysign(1.79769313486231e308, v);
    return r;
}

// The fixed and exponent forms as the exchange file has them: "-", digits,
// a fraction without trailing zeros, "E", "-", an exponent without leading
// zeros; at most 15 significant digits; the exponent form outside
// 0.0001 <= |x| < 1e15.
void CheckForm(std::string_view t, double rounded) {
    Require(!t.empty() && t.size() <= 32, "FloatToStrN wrote no text or a long one", t);
    Cursor c{t};
    c.Eat('-');
    const size_t mantissa = c.k;
    const size_t intDigits = c.Digits(Dec);
    if (c.Eat('.'))
        Require(c.Digits(Dec) > 0 && t[c.k - 1] != '0', "a fraction with a trailing zero", t);
    std::string significant;
    for (size_t k = mantissa; k < c.k; ++k)
        if (t[k] != '.' && (!significant.empty() || t[k] != '0')) significant.push_back(t[k]);
    Require(significant.size() <= 15, "more than 15 significant digits", t);
    const bool exponent = c.Eat('E');
    if (exponent) {
        Require(intDigits == 1 && t[mantissa] != '0', "an exponent form that is not d.ddd", t);
        c.Eat('-');
        Require(c.k < t.size() && t[c.k] != '0', "an exponent with a leading zero", t);
        Require(c.Digits(Dec) > 0, "an exponent without digits", t);
    }
    Require(intDigits > 0 && c.AtEnd(), "FloatToStrN wrote something other than a number", t);
    const double a = std::fabs(rounded);
    const bool fixed = a == 0 || (a >= 1e-4 && a < 1e15);
    Require(fixed != exponent, "fixed and exponent notation chosen against the rule", t);
}

void CheckDouble(double v) {
    if (!std::isfinite(v)) {
        Require(FloatToStrN(v) == u"0", "a non-finite value not written as 0");
        return;
    }
    const std::u16string wide = FloatToStrN(v);
    const std::string text(wide.begin(), wide.end());
    const double expected = Rounded15(v);
    CheckForm(text, expected);
    const double back = StrToFloatN(wide);
    Require(std::isfinite(back), "FloatToStrN wrote a text that reads as a non-finite value", text);
    Require(back == expected, "FloatToStrN does not read back as the value to 15 digits", text);
    char narrow[32];
    const int n = FloatToChars(v, narrow);
    Require(std::string_view(narrow, static_cast<size_t>(n)) == text,
            "FloatToChars and FloatToStrN differ", text);
}

void CheckInt(int32_t v) {
    Require(StrToIntN(IntToStrN(v)) == v, "IntToStrN does not read back", std::to_string(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckText(fuzz::AsBytes(data, size));
    CheckWideText(data, size);
    for (size_t k = 0; k + 8 <= size; k += 8) {
        double v;
        std::memcpy(&v, data + k, 8);
        CheckDouble(v);
        int32_t i;
        std::memcpy(&i, data + k, 4);
        CheckInt(i);
    }
    return 0;
}
