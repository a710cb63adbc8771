// The system's ANSI code page, through the OS's own conversions. The rules
// for what does not convert are those of the other backends, so that both
// builds read and write the same bytes: an invalid sequence reads as U+FFFD
// (a broken lead byte alone, the byte after it read afresh, so a line break
// after it is kept); a character the code page lacks is written as "?",
// without the best-fit look-alikes (e for é), and a character beyond the BMP
// or a lone surrogate as one "?".
#include <algorithm>

#include "platform/encoding.h"
#include "platform/system.h"
#include "platform/win32/system_name.h"

namespace varulo::platform {

namespace win32 {
bool AnsiIsUtf8() {
    static const bool utf8 = GetACP() == CP_UTF8;
    return utf8;
}
}  // namespace win32

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// Bytes per MultiByteToWideChar call on the fast path.
constexpr std::size_t kDecodeBlock = 65536;

struct LeadBytes {
    bool lead[256] = {};
};

// The lead bytes of a double-byte code page; none for a single-byte one.
const LeadBytes& Leads() {
    static const LeadBytes table = [] {
        LeadBytes t;
        CPINFO info;
        if (!GetCPInfo(CP_ACP, &info)) return t;
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
            for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) t.lead[b] = true;
        return t;
    }();
    return table;
}

// A byte that can follow a lead byte (the range of code page 932, which the
// other double-byte code pages include).
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

int Decode(const unsigned char* p, std::size_t n, DWORD flags, char16_t* out) {
    return MultiByteToWideChar(CP_ACP, flags, reinterpret_cast<const char*>(p), static_cast<int>(n),
                               reinterpret_cast<wchar_t*>(out), static_cast<int>(n));
}

// The end of a block of about kDecodeBlock bytes that splits no pair.
const unsigned char* BlockEnd(const unsigned char* p, const unsigned char* end) {
    const LeadBytes& t = Leads();
    const unsigned char* stop = p;
    while (stop < end && static_cast<std::size_t>(stop - p) < kDecodeBlock)
        stop += t.lead[*stop] ? 2 : 1;
    return stop < end ? stop : end;
}

// One character at a time, for a block that holds an invalid sequence.
char16_t* DecodeCarefully(const unsigned char* p, const unsigned char* end, char16_t* o) {
    const LeadBytes& t = Leads();
    while (p < end) {
        const std::size_t run = WidenAscii(p, end, o);
        p += run;
        o += run;
        if (p == end) break;
        // Every single byte has a mapping, a few only outside strict mode; a
        // lead and trail byte without one give one U+FFFD.
        const bool single = !t.lead[*p];
        const bool pair = !single && end - p >= 2 && IsTrail(p[1]);
        const bool mapped = single ? Decode(p, 1, 0, o) == 1
                                   : pair && Decode(p, 2, MB_ERR_INVALID_CHARS, o) == 1;
        if (!mapped) *o = kReplacement;
        ++o;
        p += pair ? 2 : 1;
    }
    return o;
}

// Code page 932 takes the JIS forms of nine characters for their Windows
// forms (the wave dash for the fullwidth tilde and so on): text from other
// systems uses them, and "?" would lose it.
char16_t Cp932Equivalent(char16_t c) {
    static const bool cp932 = GetACP() == 932;
    if (!cp932) return 0;
    switch (c) {
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00A5: return 0x005C;
    case 0x00AC: return 0xFFE2;
    case 0x2014: return 0x2015;
    case 0x2016: return 0x2225;
    case 0x203E: return 0x007E;
    case 0x2212: return 0xFF0D;
    case 0x301C: return 0xFF5E;
    default: return 0;
    }
}

bool IsSurrogate(char16_t c) { return IsHighSurrogate(c) || IsLowSurrogate(c); }

// A run of characters that convert as they are.
const char16_t* PlainRun(const char16_t* p, const char16_t* end) {
    while (p < end && *p >= 0x80 && !IsSurrogate(*p) && Cp932Equivalent(*p) == 0) ++p;
    return p;
}

char* Encode(const char16_t* p, const char16_t* end, char* o) {
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(p),
                                      static_cast<int>(end - p), o, static_cast<int>(2 * (end - p)),
                                      "?", nullptr);
    // A refused conversion still writes one "?" per character.
    return n > 0 ? o + n : std::fill_n(o, end - p, '?');
}

// Encodes what follows at p, which is not ASCII: a surrogate, a character
// with a code-page equivalent, or a run that converts as it is. Returns
// where it stopped.
const char16_t* EncodeStep(const char16_t* p, const char16_t* end, char*& o) {
    if (IsSurrogate(*p)) {
        *o++ = '?';
        return p + (IsHighSurrogate(*p) && p + 1 < end && IsLowSurrogate(p[1]) ? 2 : 1);
    }
    if (const char16_t same = Cp932Equivalent(*p)) {
        o = Encode(&same, &same + 1, o);
        return p + 1;
    }
    const char16_t* q = PlainRun(p, end);
    o = Encode(p, q, o);
    return q;
}

char* EncodeText(const char16_t* p, const char16_t* end, char* o) {
    return NarrowByRuns(p, end, o, EncodeStep);
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view bytes) {
    if (win32::AnsiIsUtf8()) return Utf8ToUtf16(bytes);
    // A byte gives at most one code unit in a single- or double-byte code page.
    return WidenByRuns(bytes, [](const unsigned char* p, const unsigned char* end, char16_t*& o) {
        const unsigned char* stop = BlockEnd(p, end);
        const int n = Decode(p, static_cast<std::size_t>(stop - p), MB_ERR_INVALID_CHARS, o);
        o = n > 0 ? o + n : DecodeCarefully(p, stop, o);
        return stop;
    });
}

void AppendAnsi(std::u16string_view text, std::string& out) {
    if (win32::AnsiIsUtf8()) {
        AppendUtf8(text, out);
        return;
    }
    AppendByBlocks<2>(text, out, EncodeText);
}

std::string Utf16ToAnsi(std::u16string_view text) {
    std::string out;
    AppendAnsi(text, out);
    return out;
}

}  // namespace varulo::platform
