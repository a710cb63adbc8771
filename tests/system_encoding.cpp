// UTF-8, UTF-16, byte-order marks and the whole-file codecs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/system.h"
#include "tests/support/hex.h"

namespace {

using varulo::platform::TextEncoding;

using test_support::Hex;

// The bytes and text are string objects, not plain pointers, so a row can hold NUL when it is
// built with an explicit length.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u16string text;
};

// U+FFFD once per maximal subpart of a broken sequence; the byte that breaks
// it starts afresh.
const DecodeCase kUtf8Decoding[] = {
    {"empty", "", u""},
    {"ASCII", "ci 1 2 3", u"ci 1 2 3"},
    {"NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"two bytes", "\xC3\xA9", u"\u00E9"},
    {"three bytes", "\xE9\xAB\x99", u"\u9AD9"},
    {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"U+FFFD itself", "\xEF\xBF\xBD", u"\uFFFD"},
    {"lone continuation", "\x80", u"\uFFFD"},
    {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"F5 and FF", "\xF5\xFF", u"\uFFFD\uFFFD"},
    {"truncated at end", "a\xE9\xAB", u"a\uFFFD"},
    {"truncated four bytes", "\xF0\x9F\x98" "A", u"\uFFFDA"},
    {"line break after a lead", "\xE9\r\n", u"\uFFFD\r\n"},
    {"lead after a lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
    {"table 3-8 of the standard", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    {"ASCII runs around a sequence", "abcdefghi\xC3\xA9jklmnopqrstuvwxyz",
     u"abcdefghi\u00E9jklmnopqrstuvwxyz"},
};

// Both sides go through Hex, so a failure prints code units, which tell apart characters that look
// alike or can't be shown.
TEST(Utf8, DecodesEachCase) {
    for (const DecodeCase& c : kUtf8Decoding) {
        EXPECT_EQ(Hex(varulo::platform::Utf8ToUtf16(c.bytes)), Hex(c.text)) << c.what;
    }
}

struct EncodeCase {
    const char* what;
    std::u16string text;
    std::string bytes;
};

// Rows with NUL give their length, since building from a bare literal would stop at the NUL.
// Literals such as "a\xD83D" "b" are split because a hex escape swallows each hex digit after it,
// and b is one. A surrogate without its partner becomes EF BF BD, so a low one before a high one
// gives six bytes.
const EncodeCase kUtf8Encoding[] = {
    {"ASCII", u"hq", "hq"},
    {"NUL", std::u16string(u"\0", 1), std::string("\0", 1)},
    {"two bytes", u"\u00E9", "\xC3\xA9"},
    {"three bytes", u"\u9AD9", "\xE9\xAB\x99"},
    {"last BMP unit", u"\uFFFF", "\xEF\xBF\xBF"},
    {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"lone high", u"a\xD83D" "b", "a\xEF\xBF\xBD" "b"},
    {"lone high at end", u"a\xD83D", "a\xEF\xBF\xBD"},
    {"lone low", u"\xDE00", "\xEF\xBF\xBD"},
    {"low before high", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
};

TEST(Utf8, EncodesEachCase) {
    for (const EncodeCase& c : kUtf8Encoding) {
        EXPECT_EQ(Hex(varulo::platform::Utf16ToUtf8(c.text)), Hex(c.bytes)) << c.what;
    }
}

// AppendUtf8 must add behind the existing content; an encoder that wrote from the start of the
// buffer would lose "ci ".
TEST(Utf8, AppendKeepsWhatIsThere) {
    std::string out = "ci ";
    varulo::platform::AppendUtf8(u"\u00E9", out);
    EXPECT_EQ(out, "ci \xC3\xA9");
}

// The encoder grows its buffer block by block; a pair that straddles a block
// boundary must still come out as one character.
TEST(Utf8, PairAcrossBlockBoundaryStaysWhole) {
    // The pair takes the positions before and before + 1, counted in UTF-16 units. The three
    // lengths put it at the very end of a block, split over the boundary, and at the start of the
    // next block.
    for (std::size_t before : {varulo::platform::kEncodeBlock - 2, varulo::platform::kEncodeBlock - 1,
                               varulo::platform::kEncodeBlock}) {
        // The b after the pair shows that encoding goes on at the right place once both surrogates
        // are consumed.
        const std::u16string text = std::u16string(before, u'a') + u"\U0001F600b";
        const std::string expected = std::string(before, 'a') + "\xF0\x9F\x98\x80" "b";
        EXPECT_EQ(varulo::platform::Utf16ToUtf8(text), expected) << before;
    }
}

// Every well-formed text survives the trip through UTF-8, whatever mix of
// lengths it has.
TEST(Utf8, WellFormedTextRoundTrips) {
    // The fixed seed gives the same text on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps modulo 2^32. The low two bits step down by one each time, so the
    // switch below runs through cases 0, 3, 2, 1 in turn, adding five units a round. The
    // characters are therefore taken from higher bits.
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    std::u16string text;
    while (text.size() < 200000) {
        const std::uint32_t r = next();
        switch (r % 4) {
            case 0: text += static_cast<char16_t>(r >> 25); break;              // ASCII
            // The remainder is at most 0x77F, so the range is 0x80 to 0x7FF, exactly what two
            // bytes encode.
            case 1: text += static_cast<char16_t>(0x80 + (r >> 16) % 0x780); break;  // 2 bytes
            case 2: {
                char16_t c = static_cast<char16_t>(0x800 + (r >> 8) % 0xF800);
                // The range 0x800 to 0xFFFF includes the surrogates. One standing alone would come
                // back as U+FFFD and break the comparison, so a plain three-byte character
                // replaces it.
                if (c >= 0xD800 && c <= 0xDFFF) c = 0x3042;
                text += c;
                break;
            }
            default: {
                const std::uint32_t cp = 0x10000 + (r >> 8) % 0x100000;
                // The offset above 0x10000 has twenty bits: the upper ten go to the high
                // surrogate, the lower ten to the low one. For U+1F600 the offset is 0xF600, which
                // gives D83D and DE00.
                text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
        }
    }
    EXPECT_EQ(varulo::platform::Utf8ToUtf16(varulo::platform::Utf16ToUtf8(text)), text);
}

struct Utf16Case {
    const char* what;
    std::string little, big;
    std::u16string text;
};

// Unlike the UTF-8 encoder, this decoder passes a lone surrogate through unchanged. A last byte
// without a partner becomes one U+FFFD in either byte order.
const Utf16Case kUtf16[] = {
    {"empty", "", "", u""},
    {"ASCII", std::string("h\0q\0", 4), std::string("\0h\0q", 4), u"hq"},
    {"NUL kept", std::string("\0\0a\0", 4), std::string("\0\0\0a", 4), std::u16string(u"\0a", 2)},
    {"BMP", "\xD9\x9A", "\x9A\xD9", u"\u9AD9"},
    {"lone surrogate kept", std::string("\x3D\xD8" "a\0", 4), std::string("\xD8\x3D\0a", 4),
     u"\xD83D" "a"},
    {"odd byte at end", std::string("a\0b", 3), std::string("\0ab", 3), u"a\uFFFD"},
    {"single byte", "a", "a", u"\uFFFD"},
};

TEST(Utf16, DecodesBothByteOrders) {
    for (const Utf16Case& c : kUtf16) {
        EXPECT_EQ(Hex(varulo::platform::Utf16LEToUtf16(c.little)), Hex(c.text)) << c.what;
        EXPECT_EQ(Hex(varulo::platform::Utf16BEToUtf16(c.big)), Hex(c.text)) << c.what;
    }
}

struct MarkCase {
    std::string bytes;
    TextEncoding encoding;
    std::size_t length;
};

// An incomplete or reversed mark counts as none: Ansi with length 0. FF FE 00 00 is taken as the
// two-byte UTF-16LE mark, so the two zero bytes belong to the text.
const MarkCase kMarks[] = {
    {"", TextEncoding::Ansi, 0},
    {"hq", TextEncoding::Ansi, 0},
    {"\xEF\xBB\xBF", TextEncoding::Utf8, 3},
    {"\xEF\xBB\xBFhq", TextEncoding::Utf8, 3},
    {"\xEF\xBB", TextEncoding::Ansi, 0},
    {"\xBF\xBB\xEF", TextEncoding::Ansi, 0},
    {"\xFF\xFE", TextEncoding::Utf16LE, 2},
    {std::string("\xFF\xFE\0\0", 4), TextEncoding::Utf16LE, 2},
    {"\xFE\xFF", TextEncoding::Utf16BE, 2},
    {"\xFF", TextEncoding::Ansi, 0},
};

TEST(ByteOrderMark, DetectsEachMark) {
    for (const MarkCase& c : kMarks) {
        const varulo::platform::ByteOrderMark mark = varulo::platform::DetectByteOrderMark(c.bytes);
        EXPECT_EQ(mark.encoding, c.encoding) << Hex(c.bytes);
        EXPECT_EQ(mark.length, c.length) << Hex(c.bytes);
    }
}

// Stands in for the code page, so that the Ansi branch shows which bytes it got.
std::u16string TaggedAnsi(std::string_view bytes) {
    std::u16string out = u"ansi:";
    // Without the step through unsigned char, a byte from 0x80 up would be sign-extended where
    // char is signed: E9 would become FFE9.
    for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

// The tag is written once per call, so the output also shows how often the encoder was called.
void TaggedAnsiEncoder(std::u16string_view text, std::string& out) {
    out += "ansi:";
    for (char16_t c : text) out += static_cast<char>(c);
}

struct FileCase {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
};

// The expected text never contains the mark. Only the rows without one carry the tag, so a marked
// file that reached the code page decoder would fail. The length 8 is five units of tag plus three
// of content.
const FileCase kFiles[] = {
    {"UTF-8 with NUL", std::string("\xEF\xBB\xBFh\0q\r\n", 8), TextEncoding::Utf8,
     std::u16string(u"h\0q\r\n", 5)},
    {"UTF-8 mark only", "\xEF\xBB\xBF", TextEncoding::Utf8, u""},
    {"UTF-16LE", std::string("\xFF\xFEh\0\0\0q\0", 8), TextEncoding::Utf16LE,
     std::u16string(u"h\0q", 3)},
    {"UTF-16BE", std::string("\xFE\xFF\0h\0\0\0q", 8), TextEncoding::Utf16BE,
     std::u16string(u"h\0q", 3)},
    {"no mark", std::string("h\0q", 3), TextEncoding::Ansi, std::u16string(u"ansi:h\0q", 8)},
    {"empty", "", TextEncoding::Ansi, u"ansi:"},
};

TEST(TextFileBytes, DecodeByTheirMark) {
    for (const FileCase& c : kFiles) {
        const varulo::platform::LoadedText loaded = varulo::platform::DecodeTextFile(c.bytes, TaggedAnsi);
        EXPECT_EQ(loaded.encoding, c.encoding) << c.what;
        EXPECT_EQ(Hex(loaded.text), Hex(c.text)) << c.what;
    }
}

struct LinesCase {
    const char* what;
    std::vector<std::u16string> lines;
    TextEncoding encoding;
    std::string bytes;
};

// With no lines, UTF-8 still writes its mark while ANSI writes nothing. The repeated tag in the
// ANSI row shows one encoder call per line, with the CR LF added outside it. Utf16LE is not
// written as such: it takes the ANSI path, without a mark.
const LinesCase kLines[] = {
    {"UTF-8 no lines", {}, TextEncoding::Utf8, "\xEF\xBB\xBF"},
    {"ANSI no lines", {}, TextEncoding::Ansi, ""},
    {"UTF-8", {u"hq", u"", u"\u00E9"}, TextEncoding::Utf8, "\xEF\xBB\xBFhq\r\n\r\n\xC3\xA9\r\n"},
    {"ANSI", {u"hq", u"ci"}, TextEncoding::Ansi, "ansi:hq\r\nansi:ci\r\n"},
    {"UTF-16 goes to ANSI", {u"hq"}, TextEncoding::Utf16LE, "ansi:hq\r\n"},
};

TEST(TextFileBytes, EncodeEachLineWithCrLf) {
    for (const LinesCase& c : kLines) {
        EXPECT_EQ(Hex(varulo::platform::EncodeTextFile(c.lines, c.encoding, TaggedAnsiEncoder)), Hex(c.bytes))
            << c.what;
    }
}

}  // namespace
