// The ANSI code page of the POSIX build: code page 932 as Windows maps it.
#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"
#include "tests/support/hex.h"

namespace {

using test_support::Hex;

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

struct Case {
    const char* what;
    std::string bytes;
    std::u16string text;
};

const Case kDecoding[] = {
    {"ASCII, backslash and tilde as such", "ci \\~", u"ci \\~"},
    {"NUL", std::string("\0", 1), std::u16string(u"\0", 1)},
    {"hiragana", "\x82\xA0", u"\u3042"},
    {"trail byte above 0x7F", "\x81\x81", u"\uFF1D"},
    {"half-width katakana", "\xB1\xDF", u"\uFF71\uFF9F"},
    {"IBM extension", "\xFB\xFC", u"\u9AD9"},
    {"NEC-selected IBM extension", "\xEE\xE0", u"\u9AD9"},
    {"815C is the horizontal bar", "\x81\x5C", u"\u2015"},
    {"user-defined area", "\xF0\x40\xF9\xFC", u"\uE000\uE757"},
    {"bytes Windows reads and iconv refuses", "\x80\xA0\xFD\xFE\xFF",
     u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
    {"lead before CR LF", "\x82\r\n", u"\uFFFD\r\n"},
    {"lead at end", "a\x82", u"a\uFFFD"},
    {"lead before 7F", "\x82\x7F", u"\uFFFD\u007F"},
    {"lead before FD", "\x82\xFD", u"\uFFFD\uF8F1"},
    {"pair without mapping", "\x85\x40" "a", u"\uFFFD" "a"},
    {"ASCII runs around a pair", "abcdefghij\x82\xA0klmnopqrstuvwxyz",
     u"abcdefghij\u3042klmnopqrstuvwxyz"},
};

TEST(Cp932, DecodesEachCase) {
    for (const Case& c : kDecoding) {
        EXPECT_EQ(Hex(varulo::platform::AnsiToUtf16(c.bytes)), Hex(c.text)) << c.what;
    }
}

const Case kEncoding[] = {
    {"ASCII", "ci 1 2 3", u"ci 1 2 3"},
    {"IBM extension, not the NEC-selected code", "\xFB\xFC", u"\u9AD9"},
    {"small roman numeral from the IBM extension", "\xFA\x40", u"\u2170"},
    {"roman numeral from the NEC row", "\x87\x54", u"\u2160"},
    {"because-sign from JIS row 2", "\x81\xE6", u"\u2235"},
    {"yen sign best fit", "\x5C", u"\u00A5"},
    {"overline best fit", "\x7E", u"\u203E"},
    {"em dash best fit", "\x81\x5C", u"\u2014"},
    {"horizontal bar", "\x81\x5C", u"\u2015"},
    {"half-width katakana", "\xB1", u"\uFF71"},
    {"bytes Windows writes back", "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
    {"not in the code page", "?", u"\u00E9"},
    {"replacement character", "?", u"\uFFFD"},
    {"non-BMP character is one ?", "a?b", u"a\U0001F600b"},
    {"lone high surrogate", "a?b", u"a\xD83D" "b"},
    {"lone low surrogate at end", "a?", u"a\xDE00"},
};

TEST(Cp932, EncodesEachCase) {
    for (const Case& c : kEncoding) {
        EXPECT_EQ(Hex(varulo::platform::Utf16ToAnsi(c.text)), Hex(c.bytes)) << c.what;
    }
}

TEST(Cp932, AppendKeepsWhatIsThere) {
    std::string out = "ch ";
    varulo::platform::AppendAnsi(u"\u3042", out);
    EXPECT_EQ(out, "ch \x82\xA0");
}

TEST(Cp932, EverySingleByteRoundTrips) {
    for (unsigned b = 0; b < 256; ++b) {
        if (IsLead(b)) continue;
        const std::string byte(1, static_cast<char>(b));
        const std::u16string text = varulo::platform::AnsiToUtf16(byte);
        ASSERT_EQ(text.size(), 1u) << b;
        EXPECT_NE(text[0], u'\uFFFD') << b;
        EXPECT_EQ(varulo::platform::Utf16ToAnsi(text), byte) << b;
    }
}

// Windows maps some characters from two codes and writes them back as one of
// them: the NEC row-13 duplicates of JIS row 2 (87 90-9C), the NEC-selected
// IBM extension (ED, EE) and the IBM duplicates of NEC row 13 and of JIS
// row 2 (FA 4A-54, FA 58-5B).
bool MayWriteBackElsewhere(unsigned code) {
    const unsigned lead = code >> 8;
    return (code >= 0x8790 && code <= 0x879C) || lead == 0xED || lead == 0xEE ||
           (code >= 0xFA4A && code <= 0xFA54) || (code >= 0xFA58 && code <= 0xFA5B);
}

TEST(Cp932, EveryMappedPairRoundTripsButTheDuplicates) {
    int mapped = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const unsigned code = lead << 8 | trail;
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string text = varulo::platform::AnsiToUtf16(pair);
            ASSERT_EQ(text.size(), 1u) << std::hex << code;
            if (text[0] == u'\uFFFD') continue;
            ++mapped;
            const std::string back = varulo::platform::Utf16ToAnsi(text);
            if (back == pair) continue;
            EXPECT_TRUE(MayWriteBackElsewhere(code)) << std::hex << code << " -> " << Hex(back);
            EXPECT_EQ(varulo::platform::AnsiToUtf16(back), text) << std::hex << code;
        }
    }
    // JIS X 0208 (6879), NEC row 13 (83), the NEC-selected (374) and the IBM
    // (388) extensions, and the user-defined area (1880).
    EXPECT_EQ(mapped, 6879 + 83 + 374 + 388 + 1880);
}

// What a file carries in the code page comes back byte for byte, line breaks
// included, after a lead byte that had no trail.
TEST(Cp932, DecodedFileWritesBackUnchanged) {
    const std::string bytes = "ch 0 0 1 0 \"\x8A\xBF\x8E\x9A\xFB\xFC\r\nhq\r\n";
    EXPECT_EQ(varulo::platform::Utf16ToAnsi(varulo::platform::AnsiToUtf16(bytes)), bytes);
}

}  // namespace
