// The texts of numbers in varulo-host.
#include "host/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Room for any int64_t and any double in its shortest or general form.
constexpr size_t kRoom = 32;

template <class... Form>
void AppendChars(std::string& out, Form... form) {
    char buf[kRoom];
    const auto r = std::to_chars(buf, buf + sizeof buf, form...);
    out.append(buf, r.ptr);
}

template <class T>
bool ReadWhole(std::string_view text, T& v) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

void AppendInt(std::string& out, int64_t v) { AppendChars(out, v); }

void AppendReal(std::string& out, double v) { AppendChars(out, v); }

void AppendReal(std::string& out, double v, int digits) {
    AppendChars(out, v, std::chars_format::general, digits);
}

void AppendHex(std::string& out, uint32_t v, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(kDigits[(v >> shift) & 0xF]);
}

std::string IntText(int64_t v) {
    std::string s;
    AppendInt(s, v);
    return s;
}

std::string RealText(double v) {
    std::string s;
    AppendReal(s, v);
    return s;
}

std::string RealText(double v, int digits) {
    std::string s;
    AppendReal(s, v, digits);
    return s;
}

bool ReadReal(std::string_view text, double& v) { return ReadWhole(text, v) && std::isfinite(v); }

bool ReadInt(std::string_view text, int32_t& v) { return ReadWhole(text, v); }
