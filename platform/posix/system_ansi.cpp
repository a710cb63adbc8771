// The ANSI code page: code page 932 exactly as Windows maps it. glibc's
// iconv "CP932" agrees with Windows in both directions (the best-fit writes
// of U+00A5, U+203E and U+2014 included) except for five single bytes, which
// Windows reads as U+0080 and U+F8F0..U+F8F3 and writes back. Converting through iconv once per byte
// pair and per code unit, on first use, gives tables that are also the fast
// way to convert.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/encoding.h"
#include "platform/system.h"

namespace varulo::platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// In single: the byte leads a pair. In pair: the byte cannot trail the lead.
constexpr char16_t kLead = 0xFFFF;
constexpr char16_t kNoTrail = 0xFFFF;

struct Cp932Tables {
    char16_t single[256];
    char16_t pair[256][256];  // [lead][trail]; only the rows of lead bytes are used
    std::uint16_t encode[65536];  // one byte, or lead << 8 | trail
};

struct WindowsOnlyByte {
    unsigned char byte;
    char16_t unit;
};
constexpr WindowsOnlyByte kWindowsOnly[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// One iconv conversion direction, closed at the end of the scope.
struct Converter {
    iconv_t cd;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Converts a short input whole: the number of bytes written to out, or 0
// when the input has no mapping.
std::size_t Convert(Converter& converter, const char* in, std::size_t size, char* out,
                    std::size_t capacity) {
    if (!converter.ok()) return 0;
    iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    char* dst = out;
    std::size_t left = size, room = capacity;
    if (iconv(converter.cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0) {
        return 0;
    }
    return capacity - room;
}

// The single UTF-16 unit that iconv reads the bytes as, or U+FFFD.
char16_t DecodeByIconv(Converter& decoder, const unsigned char* bytes, std::size_t size) {
    unsigned char unit[8];
    if (Convert(decoder, reinterpret_cast<const char*>(bytes), size, reinterpret_cast<char*>(unit),
                sizeof unit) != 2) {
        return kReplacement;
    }
    return static_cast<char16_t>(unit[0] | unit[1] << 8);
}

void FillDecoding(Cp932Tables& t, Converter& decoder) {
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        t.single[b] = IsLead(b) ? kLead : DecodeByIconv(decoder, &byte, 1);
        if (!IsLead(b)) continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const unsigned char bytes[2] = {byte, static_cast<unsigned char>(trail)};
            t.pair[b][trail] = IsTrail(trail) ? DecodeByIconv(decoder, bytes, 2) : kNoTrail;
        }
    }
}

void FillEncoding(Cp932Tables& t, Converter& encoder) {
    for (unsigned c = 0; c < 65536; ++c) {
        t.encode[c] = '?';
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const unsigned char unit[2] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)};
        unsigned char bytes[8];
        const std::size_t n = Convert(encoder, reinterpret_cast<const char*>(unit), 2,
                                      reinterpret_cast<char*>(bytes), sizeof bytes);
        if (n == 1) t.encode[c] = bytes[0];
        if (n == 2) t.encode[c] = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    }
}

std::unique_ptr<const Cp932Tables> BuildTables() {
    auto t = std::make_unique<Cp932Tables>();
    Converter decoder("UTF-16LE", "CP932");
    Converter encoder("CP932", "UTF-16LE");
    if (!decoder.ok() || !encoder.ok()) {
        std::fputs("varulo: iconv has no CP932; only ASCII text converts\n", stderr);
    }
    FillDecoding(*t, decoder);
    FillEncoding(*t, encoder);
    for (unsigned c = 0; c < 0x80; ++c) {
        t->single[c] = static_cast<char16_t>(c);
        t->encode[c] = static_cast<std::uint16_t>(c);
    }
    for (const WindowsOnlyByte& w : kWindowsOnly) {
        t->single[w.byte] = w.unit;
        t->encode[w.unit] = w.byte;
    }
    return t;
}

const Cp932Tables& Tables() {
    static const std::unique_ptr<const Cp932Tables> tables = BuildTables();
    return *tables;
}

// Decodes the character at p, whose first byte is not ASCII, and returns
// where the next one starts. A lead byte without a valid trail byte gives
// U+FFFD alone, so that the next byte (a line break, say) is read afresh.
const unsigned char* DecodeCharacter(const Cp932Tables& t, const unsigned char* p,
                                     const unsigned char* end, char16_t*& o) {
    const char16_t single = t.single[*p];
    if (single != kLead) {
        *o++ = single;
        return p + 1;
    }
    const char16_t unit = p + 1 < end ? t.pair[p[0]][p[1]] : kNoTrail;
    *o++ = unit == kNoTrail ? kReplacement : unit;
    return unit == kNoTrail ? p + 1 : p + 2;
}

// Encodes the character at p, which is not ASCII, and returns where the
// next one starts.
const char16_t* EncodeCharacter(const Cp932Tables& t, const char16_t* p,
                                const char16_t* end, char*& o) {
    const char16_t c = *p++;
    // A character beyond the BMP is one character, so one "?".
    if (IsHighSurrogate(c) && p < end && IsLowSurrogate(*p)) ++p;
    const std::uint16_t code = t.encode[c];
    if (code > 0xFF) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
    return p;
}

// The tables are built at the first character beyond ASCII: a text of
// ASCII, as most exchange files are, never needs them.
char* EncodeText(const char16_t* p, const char16_t* end, char* o) {
    return NarrowByRuns(p, end, o, [](const char16_t* at, const char16_t* stop, char*& to) {
        return EncodeCharacter(Tables(), at, stop, to);
    });
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view bytes) {
    const Cp932Tables& tables = Tables();
    return WidenByRuns(bytes, [&](const unsigned char* p, const unsigned char* end, char16_t*& o) {
        return DecodeCharacter(tables, p, end, o);
    });
}

void AppendAnsi(std::u16string_view text, std::string& out) {
    AppendByBlocks<2>(text, out, EncodeText);
}

std::string Utf16ToAnsi(std::u16string_view text) { return EncodeByBlocks<2>(text, EncodeText); }

}  // namespace varulo::platform
