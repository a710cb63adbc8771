// The writer's buffer and file, and the formatting of command lines.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "platform/system.h"

namespace {

const char16_t* const kInitialFont = u"<ＭＳ ゴシック>";

// The characters that would end a line of the file for the host's reader.
bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }

// Whether the text holds a unit as low as a line break. The smallest unit,
// without an early exit, is a reduction that the compiler vectorises.
bool MayHoldLineBreak(std::u16string_view s) {
    char16_t lowest = u'\xFFFF';
    for (char16_t c : s) lowest = std::min(lowest, c);
    return lowest <= u'\r';
}

// One command line of ASCII, built on the stack: a keyword and up to eight
// reals and one integer never need more than this. The digits are written
// in place.
class TCmdLine {
public:
    // Room for a keyword, nine values and FloatToChars' 32 bytes after them.
    static constexpr size_t kRoom = 384;

    TCmdLine(std::string_view key, TRealTexts& texts, char* room) : buf_(room), texts_(texts) {
        Put(key);
    }

    void Put(std::string_view s) {
        for (char c : s) buf_[n_++] = c;
    }
    // A value after one blank; no blank before the first value of a line
    // without keyword.
    void Blank() {
        if (n_ > 0) buf_[n_++] = ' ';
    }
    bool Real(double v) {
        if (!std::isfinite(v)) return false;
        n_ += texts_.Format(v, buf_ + n_);
        return true;
    }
    void Int(int32_t v) { n_ += IntToChars(v, buf_ + n_); }
    void Hex(int32_t v) {
        char* const start = buf_ + n_;
        char* const end = std::to_chars(start, start + 16, static_cast<uint32_t>(v), 16).ptr;
        for (char* p = start; p != end; ++p)
            if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
        n_ = static_cast<int>(end - buf_);
    }
    bool Reals(std::initializer_list<double> reals) {
        for (double v : reals) {
            Blank();
            if (!Real(v)) return false;
        }
        return true;
    }
    std::string_view View() const { return {buf_, static_cast<size_t>(n_)}; }

private:
    char* buf_;
    int n_ = 0;
    TRealTexts& texts_;
};

// Encodes in chunks of whole lines, so that neither the whole file nor each
// line needs a UTF-16 copy of its own.
constexpr size_t kChunk = 1 << 15;

}  // namespace

int TRealTexts::Format(double v, char* out) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (const TEntry& e : entries_) {
        if (e.bits == bits && e.len > 0) {
            std::memcpy(out, e.text, sizeof e.text);
            return e.len;
        }
    }
    static_assert(sizeof entries_ / sizeof entries_[0] == 4);  // the mask below
    TEntry& e = entries_[next_];
    next_ = (next_ + 1) & 3;
    e.bits = bits;
    e.len = FloatToChars(v, e.text);
    std::memcpy(out, e.text, sizeof e.text);
    return e.len;
}

// ---- buffer ---------------------------------------------------------------------

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = kInitialFont;
    w_PtCol = 1;
    w_SlCol = 0;
}

// Every command goes through here, so a text can never break its line into
// two commands for the host.
void TJGdata::SendMem(std::u16string_view s) {
    if (!MayHoldLineBreak(s) || std::none_of(s.begin(), s.end(), IsLineBreak)) {
        t_Mem.Append(s);
    } else {
        std::u16string line(s);
        std::replace_if(line.begin(), line.end(), IsLineBreak, u' ');
        t_Mem.Append(line);
    }
    t_MemN = t_Mem.Count();
}

void TJGdata::SendCommand(size_t length) {
    t_Mem.Commit(length);
    t_MemN = t_Mem.Count();
}

void TJGdata::StopJwwGaibu() {
    t_Mem.Clear();
    t_MemN = 0;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
    a1.IPNo = a2.IPNo;
    a1.LGrp = a2.LGrp;
    a1.Lay = a2.Lay;
    a1.Col = a2.Col;
    a1.Ltp = a2.Ltp;
    a1.Wid = a2.Wid;
    a1.Attr = a2.Attr;
}

void TJGdata::S_Comment(std::u16string_view s) { SendGluedText("h#", s); }

void TJGdata::S_Area() { SendReals("hn", {AreaX1, AreaY1, AreaX2, AreaY2}); }

// ---- file -----------------------------------------------------------------------

namespace {

// The file's bytes as the buffer holds them, when every line is ASCII, which
// every encoding of the file writes as its own bytes; nothing when the lines
// must be encoded.
std::optional<std::string_view> Unencoded(const TLineBuffer& mem, int count, bool utf8) {
    if (count == 0 || count != mem.Count() || !mem.Aside().empty()) return std::nullopt;
    return mem.Bytes(utf8);
}

}  // namespace

std::string TJGdata::TempFileBytes() const {
    const int count = std::min(t_MemN, t_Mem.Count());
    if (const auto bytes = Unencoded(t_Mem, count, MojiCode)) return std::string(*bytes);
    void (*encode)(std::u16string_view, std::string&) =
        MojiCode ? platform::AppendUtf8 : platform::AppendAnsi;
    // Enough for ASCII, which nearly every command is, and the encoder's
    // room for one chunk.
    size_t units = 0;
    for (int i = 0; i < count; ++i) units += t_Mem[i].size() + 2;
    std::string out;
    out.reserve(units + 3 * (kChunk + 2));
    if (MojiCode) out = "\xEF\xBB\xBF";
    std::u16string chunk;
    chunk.reserve(kChunk);
    for (int i = 0; i < count; ++i) {
        chunk.append(t_Mem[i]).append(u"\r\n");
        if (chunk.size() >= kChunk) {
            encode(chunk, out);
            chunk.clear();
        }
    }
    if (count == 0) chunk = u"hq\r\n";
    encode(chunk, out);
    return out;
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    std::u16string ignored;
    return SaveTempFile(fn, ignored);
}

// A buffer of ASCII goes to the file as it stands, without a copy. The file
// is the host's: where the system refuses to replace it but lets it be
// written, it is written in place.
bool TJGdata::SaveTempFile(const std::u16string& fn, std::u16string& failure) {
    const auto mode = platform::SaveMode::InPlaceWhenRefused;
    const auto bytes = Unencoded(t_Mem, std::min(t_MemN, t_Mem.Count()), MojiCode);
    const bool saved = bytes ? platform::SaveBytesFile(fn, *bytes, mode, &failure)
                             : platform::SaveBytesFile(fn, TempFileBytes(), mode, &failure);
    if (saved) return true;
    failure += WithoutOldFile(fn);
    return false;
}

// The host must find no file, or an empty one, rather than its own input,
// which it would read back as commands; what became of it, for a message.
std::u16string TJGdata::WithoutOldFile(const std::u16string& fn) {
    if (platform::ProbeFile(fn).kind != platform::FileKind::Regular) return u"";
    // Wine reports some refused deletions as done: the file is looked for again.
    if (FileKill(fn) && platform::ProbeFile(fn).kind == platform::FileKind::Missing)
        return u"; the old file was removed, so the host finds no commands";
    if (platform::EmptyFile(fn)) return u"; the old file was emptied, so the host finds no commands";
    return u"; the old file could not be removed or emptied either, so the host will find its own "
           u"selection again";
}

// ---- formatting -----------------------------------------------------------------

bool TJGdata::SendReals(std::string_view key, std::initializer_list<double> reals) {
    TCmdLine line(key, w_RealTexts, t_Mem.Room(TCmdLine::kRoom));
    if (!line.Reals(reals)) return false;
    SendCommand(line.View().size());
    return true;
}

bool TJGdata::SendReals(std::string_view key, std::initializer_list<double> reals,
                        int32_t last) {
    TCmdLine line(key, w_RealTexts, t_Mem.Room(TCmdLine::kRoom));
    if (!line.Reals(reals)) return false;
    line.Blank();
    line.Int(last);
    SendCommand(line.View().size());
    return true;
}

bool TJGdata::SendQuoted(std::string_view key, std::initializer_list<double> reals,
                         std::u16string_view text) {
    char room[TCmdLine::kRoom];
    TCmdLine head(key, w_RealTexts, room);
    if (!head.Reals(reals)) return false;
    const std::string_view ascii = head.View();
    std::u16string line(ascii.begin(), ascii.end());
    line.append(u" \"").append(text);
    SendMem(line);
    return true;
}

void TJGdata::SendGlued(std::string_view key, int32_t v) {
    TCmdLine line(key, w_RealTexts, t_Mem.Room(TCmdLine::kRoom));
    line.Int(v);
    SendCommand(line.View().size());
}

void TJGdata::SendGluedHex(std::string_view key, int32_t v) {
    TCmdLine line(key, w_RealTexts, t_Mem.Room(TCmdLine::kRoom));
    line.Hex(v);
    SendCommand(line.View().size());
}

void TJGdata::SendGluedText(std::string_view key, std::u16string_view text) {
    std::u16string line(key.begin(), key.end());
    line.append(text);
    SendMem(line);
}
