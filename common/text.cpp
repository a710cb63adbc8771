// Text operations on UTF-16 code units with 0-based indices, and the
// character classes of the exchange-file tokenizer.
#include "common/MyFunc.h"

int StrLen(std::u16string_view s) { return int(s.size()); }

// The index is the caller's promise; it is not checked.
std::u16string StrChar(std::u16string_view s, int index) {
    return std::u16string(1, s[size_t(index)]);
}

int StrPos0(std::u16string_view sub, std::u16string_view s) {
    if (sub.empty() || s.empty()) return -1;
    size_t pos = s.find(sub);
    return pos == std::u16string_view::npos ? -1 : int(pos);
}

std::u16string StrFrom(std::u16string_view s, int index) {
    if (index <= 0) return std::u16string(s);
    if (size_t(index) >= s.size()) return {};
    return std::u16string(s.substr(size_t(index)));
}

std::u16string StrMid(std::u16string_view s, int index, int count) {
    if (index < 0) index = 0;
    if (count <= 0 || size_t(index) >= s.size()) return {};
    return std::u16string(s.substr(size_t(index), size_t(count)));
}

std::u16string StrNoSpace(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (c != u'\u3000' && c > u' ') out.push_back(c);
    }
    return out;
}

// The whole text against the bounds in ordinal order, so that a one-unit
// text tests the printable ASCII and the half-width katakana ranges.
bool IsHankaku(std::u16string_view s) {
    return (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
}

int SurrogateKind(std::u16string_view s) {
    if (s.empty()) return 0;
    char16_t c = s[0];
    if (c >= 0xD800 && c <= 0xDBFF) return 1;
    if (c >= 0xDC00 && c <= 0xDFFF) return 2;
    return 0;
}
