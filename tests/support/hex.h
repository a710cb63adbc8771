// Texts and bytes as hexadecimal code units, for failure messages that show
// what a conversion made of them: "0041 30A2 " and "41 E3 82 A2 ".
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// The last `digits` hexadecimal digits of v, upper case, and a blank.
inline void AppendHexUnit(std::string& out, unsigned v, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(kDigits[(v >> shift) & 0xF]);
    out.push_back(' ');
}

inline std::string Hex(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) AppendHexUnit(out, c, 4);
    return out;
}

inline std::string Hex(std::string_view s) {
    std::string out;
    for (char c : s) AppendHexUnit(out, static_cast<unsigned char>(c), 2);
    return out;
}

}  // namespace test_support
