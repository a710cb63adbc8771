// UTF-8, UTF-16 and the byte-order marks, the same on every platform.
#include "platform/encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace varulo::platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The first byte of a UTF-8 sequence: its length and the range its second
// byte must lie in (which excludes overlong forms, surrogates and code
// points beyond U+10FFFF). Length 1 for a byte that starts no sequence.
struct Utf8Lead {
    int length;
    unsigned char low, high;
};

Utf8Lead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {1, 0, 0};
}

char16_t* PutUtf16(char32_t c, char16_t* o) {
    if (c < 0x10000) {
        *o++ = static_cast<char16_t>(c);
        return o;
    }
    c -= 0x10000;
    *o++ = static_cast<char16_t>(0xD800 + (c >> 10));
    *o++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return o;
}

// Decodes the sequence at p, whose first byte is not ASCII, and returns where
// the next one starts. A broken sequence gives one U+FFFD for its maximal
// valid prefix, and the byte that broke it is read afresh.
const unsigned char* DecodeUtf8Sequence(const unsigned char* p, const unsigned char* end,
                                        char16_t*& o) {
    const Utf8Lead lead = LeadOf(*p);
    char32_t c = *p++ & (0x7F >> lead.length);
    unsigned char low = lead.low, high = lead.high;
    for (int k = 1; k < lead.length; ++k) {
        if (p == end || *p < low || *p > high) break;
        c = (c << 6) | (*p++ & 0x3F);
        low = 0x80;
        high = 0xBF;
        if (k + 1 == lead.length) {
            o = PutUtf16(c, o);
            return p;
        }
    }
    *o++ = kReplacement;
    return p;
}

char* PutUtf8(char32_t c, char* o) {
    if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
    return o;
}

// Encodes the character at p, which is not ASCII, and returns where the
// next one starts; a lone surrogate becomes U+FFFD.
const char16_t* EncodeUtf8Character(const char16_t* p, const char16_t* end, char*& o) {
    char32_t c = *p++;
    if (IsHighSurrogate(static_cast<char16_t>(c)) && p < end && IsLowSurrogate(*p)) {
        c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = kReplacement;
    }
    o = PutUtf8(c, o);
    return p;
}

char* EncodeUtf8(const char16_t* p, const char16_t* end, char* o) {
    return NarrowByRuns(p, end, o, EncodeUtf8Character);
}

// One unit per byte pair, the byte at index high_first ^ 1 being the low one.
template <int high_first>
std::u16string DecodeUtf16(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t pairs = bytes.size() / 2;
    std::u16string out(pairs + bytes.size() % 2, u'\0');
    for (std::size_t i = 0; i < pairs; ++i) {
        out[i] = static_cast<char16_t>(p[2 * i + 1 - high_first] << 8 | p[2 * i + high_first]);
    }
    if (bytes.size() % 2 != 0) out.back() = kReplacement;
    return out;
}

AnsiDecoder DecoderFor(TextEncoding encoding, AnsiDecoder ansi) {
    switch (encoding) {
        case TextEncoding::Utf8: return Utf8ToUtf16;
        case TextEncoding::Utf16LE: return Utf16LEToUtf16;
        case TextEncoding::Utf16BE: return Utf16BEToUtf16;
        case TextEncoding::Ansi: break;
    }
    return ansi;
}

// The exact size for ASCII text, plus room for one block of overshoot.
std::size_t EstimatedSize(const std::vector<std::u16string>& lines) {
    std::size_t size = kUtf8Mark.size() + 3 * (kEncodeBlock + 1);
    for (const std::u16string& line : lines) size += line.size() + 2;
    return size;
}

}  // namespace

std::size_t WidenAscii(const unsigned char* p, const unsigned char* end, char16_t* out) {
    const unsigned char* const start = p;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) break;
        for (int k = 0; k < 8; ++k) out[k] = p[k];
        p += 8;
        out += 8;
    }
    while (p < end && *p < 0x80) *out++ = *p++;
    return static_cast<std::size_t>(p - start);
}

std::size_t NarrowAscii(const char16_t* p, const char16_t* end, char* out) {
    const char16_t* const start = p;
    // Sixteen units per step: the test and the copy both vectorise.
    while (end - p >= 16) {
        std::uint64_t words[4];
        std::memcpy(words, p, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) & 0xFF80FF80FF80FF80ull) break;
        for (int k = 0; k < 16; ++k) out[k] = static_cast<char>(p[k]);
        p += 16;
        out += 16;
    }
    while (p < end && *p < 0x80) *out++ = static_cast<char>(*p++);
    return static_cast<std::size_t>(p - start);
}

void AppendUtf8(std::u16string_view text, std::string& out) {
    // A BMP unit takes at most 3 bytes, a surrogate pair 4 for its 2 units.
    AppendByBlocks<3>(text, out, EncodeUtf8);
}

std::string Utf16ToUtf8(std::u16string_view text) { return EncodeByBlocks<3>(text, EncodeUtf8); }

std::u16string Utf8ToUtf16(std::string_view bytes) {
    return WidenByRuns(bytes, DecodeUtf8Sequence);
}

std::u16string Utf16LEToUtf16(std::string_view bytes) { return DecodeUtf16<0>(bytes); }
std::u16string Utf16BEToUtf16(std::string_view bytes) { return DecodeUtf16<1>(bytes); }

ByteOrderMark DetectByteOrderMark(std::string_view bytes) {
    struct Mark {
        std::string_view bytes;
        TextEncoding encoding;
    };
    static constexpr Mark kMarks[] = {
        {kUtf8Mark, TextEncoding::Utf8},
        {"\xFF\xFE", TextEncoding::Utf16LE},
        {"\xFE\xFF", TextEncoding::Utf16BE},
    };
    for (const Mark& mark : kMarks) {
        if (bytes.starts_with(mark.bytes)) return {mark.encoding, mark.bytes.size()};
    }
    return {TextEncoding::Ansi, 0};
}

LoadedText DecodeTextFile(std::string_view bytes, AnsiDecoder ansi) {
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    bytes.remove_prefix(mark.length);
    return {DecoderFor(mark.encoding, ansi)(bytes), mark.encoding};
}

namespace {

// Just after the last line feed in the bytes, in the encoding's units; 0
// when there is none.
std::size_t AfterLastLineFeed(std::string_view bytes, TextEncoding encoding) {
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE) {
        const std::size_t lf = bytes.rfind('\n');
        return lf == std::string_view::npos ? 0 : lf + 1;
    }
    const std::size_t low = encoding == TextEncoding::Utf16LE ? 0 : 1;
    for (std::size_t i = bytes.size() & ~std::size_t(1); i >= 2; i -= 2)
        if (bytes[i - 2 + low] == '\n' && bytes[i - 1 - low] == '\0') return i;
    return 0;
}

// The bytes of a file read so far and not yet decoded, read in blocks as
// the pieces need them.
class BlockReader {
public:
    BlockReader(const ReadFn& read, std::size_t block) : read_(read), block_(block) {}

    // Reads until `want` bytes are at hand or the file ends; false when a
    // read fails.
    bool Fill(std::size_t want) {
        while (!ended_ && have_ < want) {
            if (buf_.size() < want) buf_.resize(std::max(want, buf_.size() + block_));
            const std::ptrdiff_t n = read_(buf_.data() + have_, buf_.size() - have_);
            if (n < 0) return false;
            if (n == 0) ended_ = true;
            have_ += static_cast<std::size_t>(n);
        }
        return true;
    }
    std::string_view Bytes() const { return {buf_.data(), have_}; }
    bool Ended() const { return ended_; }
    // Drops the first n bytes, which have been decoded.
    void Consume(std::size_t n) {
        std::memmove(buf_.data(), buf_.data() + n, have_ - n);
        have_ -= n;
    }

private:
    const ReadFn& read_;
    std::size_t block_;
    std::string buf_;
    std::size_t have_ = 0;
    bool ended_ = false;
};

double Share(std::size_t done, std::size_t total) {
    return total == 0 ? 0.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
}

// UTF-8 and every ANSI code page read a byte below 0x80 as the unit of its
// value wherever it stands in a line of such bytes: no lead byte is ASCII.
bool ReadsAsciiAsItself(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Ansi;
}

// Where the first byte from 0x80 up stands in bytes from i on, or the size:
// eight bytes at a time.
std::size_t NextNonAscii(std::string_view bytes, std::size_t i) {
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

// A block of whole lines as its runs of ASCII lines, as bytes, and each line
// with another byte, decoded: every line goes whole into one piece. False
// when take stops the reading.
bool TakeAsciiRuns(std::string_view block, AnsiDecoder decode, std::size_t done,
                   std::size_t total, const TextPieceFn& take) {
    const auto share = [&](std::size_t at) { return Share(done + at, total); };
    std::size_t at = 0;
    while (at < block.size()) {
        const std::size_t odd = NextNonAscii(block, at);
        // The ASCII lines before the line of the odd byte.
        const std::size_t lineStart =
            odd == block.size() ? odd : block.rfind('\n', odd) + 1;  // npos + 1 is 0
        const std::size_t asciiEnd = std::max(at, lineStart);
        if (asciiEnd > at &&
            !take(TextPiece{{}, share(at), share(asciiEnd), block.substr(at, asciiEnd - at)}))
            return false;
        if (odd == block.size()) return true;
        const std::size_t lf = block.find('\n', odd);
        const std::size_t lineEnd = lf == std::string_view::npos ? block.size() : lf + 1;
        const std::u16string text = decode(block.substr(asciiEnd, lineEnd - asciiEnd));
        if (!take(TextPiece{text, share(asciiEnd), share(lineEnd)})) return false;
        at = lineEnd;
    }
    return true;
}

}  // namespace

std::optional<TextEncoding> DecodeFileInPieces(const ReadFn& read, std::size_t total,
                                               AnsiDecoder ansi, const TextPieceFn& take,
                                               std::size_t size, PieceForm form) {
    // A file known to be smaller than a piece gets a buffer of its own size
    // (one more byte to see the end): clearing a whole block would cost more
    // than reading a small file.
    if (total > 0) size = std::min(size, total + 1);
    // An even size keeps the pieces of UTF-16 on unit boundaries.
    size += size % 2;
    BlockReader in(read, size);
    if (!in.Fill(kUtf8Mark.size())) return std::nullopt;
    const ByteOrderMark mark = DetectByteOrderMark(in.Bytes());
    in.Consume(mark.length);
    const AnsiDecoder decode = DecoderFor(mark.encoding, ansi);
    std::size_t done = mark.length;
    for (;;) {
        if (!in.Fill(size)) return std::nullopt;
        if (in.Bytes().empty()) break;
        // The lines at hand, or more bytes for a line longer than a block;
        // the rest of the file once it has ended.
        std::size_t end = AfterLastLineFeed(in.Bytes(), mark.encoding);
        while (end == 0 && !in.Ended()) {
            if (!in.Fill(in.Bytes().size() + size)) return std::nullopt;
            end = AfterLastLineFeed(in.Bytes(), mark.encoding);
        }
        if (in.Ended()) end = in.Bytes().size();
        const std::string_view block = in.Bytes().substr(0, end);
        const bool more = form == PieceForm::AsciiBytes && ReadsAsciiAsItself(mark.encoding)
                              ? TakeAsciiRuns(block, decode, done, total, take)
                              : take(TextPiece{decode(block), Share(done, total),
                                               Share(done + end, total)});
        done += end;
        if (!more) break;
        in.Consume(end);
    }
    return mark.encoding;
}

std::optional<TextEncoding> DecodeTextFileInPieces(std::string_view bytes, AnsiDecoder ansi,
                                                   const TextPieceFn& take, std::size_t size,
                                                   PieceForm form) {
    const ReadFn read = [&bytes](char* into, std::size_t room) -> std::ptrdiff_t {
        const std::size_t n = std::min(room, bytes.size());
        std::memcpy(into, bytes.data(), n);
        bytes.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    };
    return DecodeFileInPieces(read, bytes.size(), ansi, take, size, form);
}

std::string EncodeTextFile(const std::vector<std::u16string>& lines, TextEncoding encoding,
                           AnsiEncoder ansi) {
    const bool utf8 = encoding == TextEncoding::Utf8;
    const AnsiEncoder append = utf8 ? AppendUtf8 : ansi;
    std::string out;
    out.reserve(EstimatedSize(lines));
    if (utf8) out += kUtf8Mark;
    for (const std::u16string& line : lines) {
        append(line, out);
        out += "\r\n";
    }
    return out;
}

}  // namespace varulo::platform
