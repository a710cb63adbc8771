// Private to platform/: the text encodings that need no OS, shared by the
// POSIX and the Win32 backends. The ANSI code page is the backend's, so the
// whole-file functions take it as a parameter.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace varulo::platform {

struct ByteOrderMark {
    TextEncoding encoding;  // Ansi when the bytes start with no mark
    std::size_t length;     // bytes of the mark, 0 when there is none
};

// EF BB BF, FF FE or FE FF at the start of bytes.
ByteOrderMark DetectByteOrderMark(std::string_view bytes);

// UTF-16 code units in either byte order. Lone surrogates are kept as they
// are; an odd byte at the end becomes U+FFFD.
std::u16string Utf16LEToUtf16(std::string_view bytes);
std::u16string Utf16BEToUtf16(std::string_view bytes);

using AnsiDecoder = std::u16string (*)(std::string_view bytes);
using AnsiEncoder = void (*)(std::u16string_view text, std::string& out);

// A whole file's bytes as text, the encoding chosen by the byte-order mark
// (none: ansi). Every code unit is kept, NUL included.
LoadedText DecodeTextFile(std::string_view bytes, AnsiDecoder ansi);

// Reads into [into, into + size) what follows of a file: the count read, 0
// at its end, below 0 when the read fails.
using ReadFn = std::function<std::ptrdiff_t(char* into, std::size_t size)>;

// The bytes that a block of the file holds at least.
inline constexpr std::size_t kPieceSize = std::size_t(1) << 20;

// LoadTextFileInPieces once the file is open, `total` its size in bytes (0
// when not known): each block holds at least `size` bytes, or `total` and
// one when that is less (a file that grows while it is read comes in more
// blocks), and ends just after the next line feed of the encoding, or at
// the end. A line feed is never part of a longer sequence in any of the
// encodings, so each block decodes alone to the units it has in the whole
// text. A block is one piece, or in the form AsciiBytes its runs of ASCII
// lines as bytes and the lines between them decoded, each a piece.
std::optional<TextEncoding> DecodeFileInPieces(const ReadFn& read, std::size_t total,
                                               AnsiDecoder ansi, const TextPieceFn& take,
                                               std::size_t size = kPieceSize,
                                               PieceForm form = PieceForm::Text);
// The same for bytes at hand.
std::optional<TextEncoding> DecodeTextFileInPieces(std::string_view bytes, AnsiDecoder ansi,
                                                   const TextPieceFn& take,
                                                   std::size_t size = kPieceSize,
                                                   PieceForm form = PieceForm::Text);

// A whole file's bytes: each line followed by CR LF, as UTF-8 with its mark
// when encoding is Utf8, otherwise through ansi without a mark.
std::string EncodeTextFile(const std::vector<std::u16string>& lines, TextEncoding encoding,
                           AnsiEncoder ansi);

// Length of the run of bytes below 0x80 at the start of [p, end), and the
// same run widened to UTF-16 at out. The fast path of every decoder.
std::size_t WidenAscii(const unsigned char* p, const unsigned char* end, char16_t* out);
// Length of the run of code units below 0x80 at the start of [p, end), and
// the same run narrowed at out. The fast path of every encoder.
std::size_t NarrowAscii(const char16_t* p, const char16_t* end, char* out);

inline bool IsHighSurrogate(char16_t c) { return (c & 0xFC00) == 0xD800; }
inline bool IsLowSurrogate(char16_t c) { return (c & 0xFC00) == 0xDC00; }

// The text of bytes in an encoding of at most one code unit per byte (a
// four-byte UTF-8 sequence gives two): each run of ASCII widened at once,
// and what follows it by step, which decodes from p at o, advancing o, and
// returns where it stopped.
template <class Step>
std::u16string WidenByRuns(std::string_view bytes, Step step) {
    std::u16string out(bytes.size(), u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    char16_t* o = out.data();
    while (p < end) {
        const std::size_t run = WidenAscii(p, end, o);
        p += run;
        o += run;
        if (p < end) p = step(p, end, o);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// Encodes [p, end) at o and returns the end of what it wrote: each run of
// ASCII narrowed at once, and what follows it by step, which encodes from p
// at o, advancing o, and returns where it stopped. The twin of WidenByRuns.
template <class Step>
char* NarrowByRuns(const char16_t* p, const char16_t* end, char* o, Step step) {
    while (p < end) {
        const std::size_t run = NarrowAscii(p, end, o);
        p += run;
        o += run;
        if (p < end) p = step(p, end, o);
    }
    return o;
}

// The code units that AppendByBlocks encodes per step (one more to keep a
// surrogate pair whole).
inline constexpr std::size_t kEncodeBlock = 16384;

// Appends text encoded by step, which encodes [p, end) at o and returns the
// end of what it wrote, at most width bytes per code unit. The buffer grows
// by one block at a time, so that a long text is not first reserved at its
// worst-case size; a surrogate pair is never split between two blocks.
template <std::size_t width, class Step>
void AppendByBlocks(std::u16string_view text, std::string& out, Step step) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t* stop = p + std::min<std::size_t>(end - p, kEncodeBlock);
        if (stop < end && IsHighSurrogate(stop[-1])) ++stop;
        const std::size_t old = out.size();
        out.resize(old + width * static_cast<std::size_t>(stop - p));
        char* o = step(p, stop, out.data() + old);
        out.resize(static_cast<std::size_t>(o - out.data()));
        p = stop;
    }
}

// The whole text encoded as AppendByBlocks does, in a string reserved
// exactly for ASCII.
template <std::size_t width, class Step>
std::string EncodeByBlocks(std::u16string_view text, Step step) {
    std::string out;
    out.reserve(text.size() + width * (kEncodeBlock + 1));
    AppendByBlocks<width>(text, out, step);
    return out;
}

}  // namespace varulo::platform
