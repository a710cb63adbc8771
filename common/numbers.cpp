// Conversions between text and numbers. Locale-free: only from_chars and
// to_chars touch the digits. Bad text gives 0, never an error.
#include "common/MyFunc.h"

#include "common/decimal.h"
#include "common/digits15.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

using varulo::Digits15;
using varulo::FloatToChars;
using varulo::IntToChars;
using varulo::TryStrToFloatN;
using varulo::TryStrToIntN;

namespace {

template <class Ch>
bool IsDigit(Ch c) {
    return c >= Ch('0') && c <= Ch('9');
}

template <class Ch>
int HexValue(Ch c) {
    if (c >= Ch('0') && c <= Ch('9')) return int(c - Ch('0'));
    if (c >= Ch('a') && c <= Ch('f')) return int(c - Ch('a')) + 10;
    if (c >= Ch('A') && c <= Ch('F')) return int(c - Ch('A')) + 10;
    return -1;
}

template <class Ch>
size_t SkipBlanks(std::basic_string_view<Ch> s, size_t i) {
    while (i < s.size() && s[i] == Ch(' ')) ++i;
    return i;
}

// Length of the hexadecimal prefix at i ("$", "x", "X", "0x", "0X"), or 0.
template <class Ch>
size_t HexPrefix(std::basic_string_view<Ch> s, size_t i) {
    if (i >= s.size()) return 0;
    Ch c = s[i];
    if (c == Ch('$') || c == Ch('x') || c == Ch('X')) return 1;
    if (c == Ch('0') && i + 1 < s.size() && (s[i + 1] == Ch('x') || s[i + 1] == Ch('X'))) return 2;
    return 0;
}

// At most eight digits, all of the rest; the bits wrap to 32.
template <class Ch>
bool ParseHex(std::basic_string_view<Ch> s, size_t i, uint32_t& v) {
    size_t n = s.size() - i;
    if (n == 0 || n > 8) return false;
    v = 0;
    for (; i < s.size(); ++i) {
        int d = HexValue(s[i]);
        if (d < 0) return false;
        v = v * 16 + uint32_t(d);
    }
    return true;
}

// Decimal digits to the end; the magnitude may reach 2^31 (for the minimum).
template <class Ch>
bool ParseDecimal(std::basic_string_view<Ch> s, size_t i, uint32_t& v) {
    if (i >= s.size()) return false;
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        acc = acc * 10 + uint64_t(s[i] - Ch('0'));
        if (acc > 0x80000000u) return false;
    }
    v = uint32_t(acc);
    return true;
}

template <class Ch>
bool TryParseInt(std::basic_string_view<Ch> s, int32_t& v) {
    size_t i = SkipBlanks(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == Ch('+') || s[i] == Ch('-'))) {
        negative = s[i] == Ch('-');
        ++i;
    }
    uint32_t magnitude = 0;
    if (size_t prefix = HexPrefix(s, i)) {
        if (!ParseHex(s, i + prefix, magnitude)) return false;
    } else {
        if (!ParseDecimal(s, i, magnitude)) return false;
        if (!negative && magnitude > 0x7FFFFFFFu) return false;
    }
    // Unsigned negation: "-$80000000" and "-2147483648" both give the minimum.
    v = int32_t(negative ? 0u - magnitude : magnitude);
    return true;
}

template <class Ch>
int32_t ParseInt(std::basic_string_view<Ch> s) {
    int32_t v = 0;
    return TryParseInt(s, v) ? v : 0;
}

// The shape of a real number once its syntax has been checked: the part that
// from_chars reads (no sign) and the power of ten of its first significant
// digit, which tells an overflow from an underflow.
struct TRealText {
    size_t begin = 0;
    size_t end = 0;
    bool negative = false;
    bool zero = true;       // no nonzero digit in the mantissa
    int64_t magnitude = 0;  // decimal exponent of the leading significant digit
};

template <class Ch>
size_t SkipDigits(std::basic_string_view<Ch> s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// Digits of the exponent, saturated: beyond this every value over- or
// underflows anyway.
template <class Ch>
int64_t ExponentValue(std::basic_string_view<Ch> s, size_t i, size_t end) {
    int64_t e = 0;
    for (; i < end; ++i) {
        e = e * 10 + (s[i] - Ch('0'));
        if (e > 1000000000) return 1000000000;
    }
    return e;
}

// Leading significant digit's power of ten in the mantissa digits [i, end),
// "." at dot (or end when there is none).
template <class Ch>
void MantissaMagnitude(std::basic_string_view<Ch> s, size_t i, size_t dot, size_t end,
                       TRealText& r) {
    for (size_t k = i; k < end; ++k) {
        if (k == dot || s[k] == Ch('0')) continue;
        r.zero = false;
        r.magnitude = k < dot ? int64_t(dot - k) - 1 : -int64_t(k - dot);
        return;
    }
}

template <class Ch>
bool ScanReal(std::basic_string_view<Ch> s, TRealText& r) {
    size_t i = SkipBlanks(s, 0);
    if (i < s.size() && (s[i] == Ch('+') || s[i] == Ch('-'))) {
        r.negative = s[i] == Ch('-');
        ++i;
    }
    r.begin = i;
    size_t intEnd = SkipDigits(s, i);
    size_t dot = intEnd, mantEnd = intEnd;
    if (intEnd < s.size() && s[intEnd] == Ch('.')) mantEnd = SkipDigits(s, intEnd + 1);
    size_t digits = mantEnd - i - (mantEnd != intEnd ? 1 : 0);
    if (digits == 0) return false;  // "", ".", "e5"
    MantissaMagnitude(s, i, dot, mantEnd, r);
    size_t k = mantEnd;
    if (k < s.size() && (s[k] == Ch('e') || s[k] == Ch('E'))) {
        ++k;
        bool expNegative = false;
        if (k < s.size() && (s[k] == Ch('+') || s[k] == Ch('-'))) expNegative = s[k++] == Ch('-');
        size_t expEnd = SkipDigits(s, k);
        if (expEnd == k) return false;
        int64_t e = ExponentValue(s, k, expEnd);
        r.magnitude += expNegative ? -e : e;
        k = expEnd;
    }
    r.end = k;
    return k == s.size();
}

double Convert(const char* first, const char* last, const TRealText& r) {
    double v = 0;
    auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large is no number; too small is the nearest double, zero.
        if (r.zero || r.magnitude >= 0) return 0.0;
        v = 0.0;
    } else if (res.ec != std::errc() || res.ptr != last) {
        return 0.0;
    }
    return r.negative ? -v : v;
}

// Writes the exponent of to_chars ("e-05", "e+20") as "E-5" / "E20".
int RewriteExponent(char* out, int len) {
    char* e = static_cast<char*>(std::memchr(out, 'e', size_t(len)));
    if (!e) return len;
    char* src = e + 1;
    char* dst = e;
    *dst++ = 'E';
    if (*src == '-') *dst++ = *src++;
    else if (*src == '+') ++src;
    char* end = out + len;
    while (src + 1 < end && *src == '0') ++src;
    while (src < end) *dst++ = *src++;
    return int(dst - out);
}

// A plain decimal number, nearly every field of the exchange file, needs no
// syntax check of its own: from_chars taking the whole text and giving a
// finite number is exactly the case in which the check would pass and hand
// the same text to it. Anything else (blanks, "+", "inf", out of range,
// trailing text) takes the full way.
bool PlainReal(std::string_view s, double& v) {
    if (s.empty() || !(IsDigit(s[0]) || s[0] == '-' || s[0] == '.')) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

}  // namespace

int32_t StrToIntN(std::u16string_view s) { return ParseInt(s); }
int32_t StrToIntN(std::string_view s) { return ParseInt(s); }

double StrToFloatN(std::string_view s) {
    if (double v; varulo::ReadPlainDecimal(s, v) || PlainReal(s, v)) return v;
    TRealText r;
    if (!ScanReal(s, r)) return 0.0;
    return Convert(s.data() + r.begin, s.data() + r.end, r);
}

double StrToFloatN(std::u16string_view s) {
    TRealText r;
    if (!ScanReal(s, r)) return 0.0;
    // The checked text is ASCII: narrow it, on the stack when it is short.
    size_t n = r.end - r.begin;
    char small[128];
    std::string large;
    char* buf = small;
    if (n > sizeof small) {
        large.resize(n);
        buf = large.data();
    }
    for (size_t k = 0; k < n; ++k) buf[k] = char(s[r.begin + k]);
    return Convert(buf, buf + n, r);
}

namespace varulo {

bool TryStrToIntN(std::u16string_view s, int32_t& v) { return TryParseInt(s, v); }

// A text that passes the check is a number unless its value lies beyond the
// double range, which StrToFloatN gives as 0: a mantissa that is not zero,
// with its leading digit at 10^0 or above, gives 0 in no other way.
bool TryStrToFloatN(std::u16string_view s, double& v) {
    TRealText r;
    if (!ScanReal(s, r)) return false;
    const double value = StrToFloatN(s);
    if (value == 0.0 && !r.zero && r.magnitude >= 0) return false;
    v = value;
    return true;
}

int IntToChars(int32_t v, char* out) {
    return int(std::to_chars(out, out + 16, v).ptr - out);
}

// NaN and infinities are not numbers of the exchange file; they give "0"
// rather than a text no reader accepts. The few doubles next to the largest
// one would round up to 1.79769313486232E308, which lies beyond the double
// range and reads back as no number: they are written rounded down.
int FloatToChars(double v, char* out) {
    if (const int n = Digits15(v, out)) return n;
    if (v == 0.0 || !std::isfinite(v)) {
        out[0] = '0';
        return 1;
    }
    constexpr double kLargest15 = 1.79769313486231e308;
    if (std::fabs(v) > kLargest15) v = std::copysign(kLargest15, v);
    int len = int(std::to_chars(out, out + 32, v, std::chars_format::general, 15).ptr - out);
    return RewriteExponent(out, len);
}

}  // namespace varulo

std::u16string IntToStrN(int32_t v) {
    char buf[16];
    int n = varulo::IntToChars(v, buf);
    return std::u16string(buf, buf + n);
}

std::u16string FloatToStrN(double v) {
    char buf[32];
    int n = varulo::FloatToChars(v, buf);
    return std::u16string(buf, buf + n);
}
