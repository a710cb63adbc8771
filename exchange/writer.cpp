// The writer's buffer and file, and the formatting of command lines.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include "common/MyFunc.h"
#include "common/digits15.h"
#include "exchange/JwwGaibu.h"
#include "exchange/record_forms.h"
#include "exchange/tokenizer.h"
#include "platform/system.h"

using varulo::Digits15;
using varulo::FloatToChars;
using varulo::IntToChars;
using varulo::RecordForm;
using varulo::TLineBuffer;
using varulo::TRealTexts;
using varulo::TRecordForm;
using varulo::TTokenizer;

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

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A streaming run writes its buffer out at about this size: large enough
// that the writes cost nothing against the lines, small enough to stay in
// the caches and never to pause a pass.
constexpr size_t kFlowSize = size_t(1) << 20;

}  // namespace

int varulo::TRealTexts::Format(double v, char* out) {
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
    e.len = Digits15(v, out, e.text);
    if (e.len == 0) {
        e.len = FloatToChars(v, e.text);
        std::memcpy(out, e.text, sizeof e.text);
    }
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
    if (t_Mem.Size() >= w_FlowAt) FlowOut();
}

void TJGdata::SendCommand(size_t length) {
    t_Mem.Commit(length);
    t_MemN = t_Mem.Count();
    if (t_Mem.Size() >= w_FlowAt) FlowOut();
}

void TJGdata::StopJwwGaibu() {
    t_Mem.Clear();
    t_MemN = 0;
    w_NewFile.reset();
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

// "h#" glued to the text, as long as the reader (and so the host) takes that
// line for nothing: a text of four blank-separated fields would read back as
// a line, one with "file=" in its first word as the drawing's name. Such a
// text goes after "h# \"", where it is one field whatever it holds: the line
// is then "h#" and one text, which no record has.
void TJGdata::S_Comment(std::u16string_view s) {
    std::u16string line = u"h#";
    line.append(s);
    std::replace_if(line.begin(), line.end(), IsLineBreak, u' ');
    TTokenizer fields;
    fields.Split(line);
    if (RecordForm(fields) != TRecordForm::None) line.insert(2, u" \"");
    SendMem(line);
}

void TJGdata::S_Area() { SendReals("hn", {AreaX1, AreaY1, AreaX2, AreaY2}); }

// ---- file -----------------------------------------------------------------------

namespace {

// What became of the old file, for a developer, after the reason.
std::u16string_view OldFileSaid(varulo::TOldFile old) {
    switch (old) {
        case varulo::TOldFile::None:
            return u"";
        case varulo::TOldFile::Removed:
            return u"; the old file was removed, so the host finds no commands";
        case varulo::TOldFile::Emptied:
            return u"; the old file was emptied, so the host finds no commands";
        case varulo::TOldFile::Left:
            break;
    }
    return u"; the old file could not be removed or emptied either, so the host will find its "
           u"own selection again";
}

// The file's bytes as the buffer holds them, when every line is ASCII, which
// every encoding of the file writes as its own bytes; nothing when the lines
// must be encoded.
std::optional<std::string_view> Unencoded(const TLineBuffer& mem, int count, bool utf8) {
    if (count == 0 || count != mem.Count() || !mem.Aside().empty()) return std::nullopt;
    return mem.Bytes(utf8);
}

TLineBuffer::TEncoder EncoderFor(bool utf8) {
    return utf8 ? varulo::platform::AppendUtf8 : varulo::platform::AppendAnsi;
}

// The bytes of the lines held before line count, after the mark when
// `mark` is set: exact for ASCII, with room for the lines kept aside.
std::string Encoded(const TLineBuffer& mem, int count, bool utf8, bool mark) {
    size_t aside = 0;
    for (const TLineBuffer::TAside& a : mem.Aside()) aside += 3 * a.text.size() + 2;
    std::string out;
    out.reserve(mem.Bytes(false).size() + aside + 3);
    if (mark) out = kUtf8Mark;
    mem.Encode(count, EncoderFor(utf8), out);
    return out;
}

}  // namespace

void TJGdata::TNewFileEnd::operator()(varulo::platform::NewFile* file) const { delete file; }

// Streamed, the mark went out with the first lines.
std::string TJGdata::TempFileBytes() const {
    const int count = std::min(t_MemN, t_Mem.Count());
    const bool mark = MojiCode && t_Mem.First() == 0;
    if (const auto bytes = Unencoded(t_Mem, count, mark)) return std::string(*bytes);
    if (count == 0) return std::string(mark ? kUtf8Mark : "") + "hq\r\n";
    return Encoded(t_Mem, count, MojiCode, mark);
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    varulo::TSaveFailure ignored;
    return SaveTempFile(fn, ignored);
}

bool TJGdata::SaveTempFile(const std::u16string& fn, std::u16string& failure) {
    varulo::TSaveFailure f;
    if (SaveTempFile(fn, f)) return true;
    failure = f.why + std::u16string(OldFileSaid(f.old));
    return false;
}

// A buffer of ASCII goes to the file as it stands, without a copy. The file
// is the host's: where the system refuses to replace it but lets it be
// written, it is written in place.
bool TJGdata::SaveTempFile(const std::u16string& fn, varulo::TSaveFailure& failure) {
    // Lines written out before the buffer was cleared (DataInit) are void.
    if (t_Mem.First() == 0) w_NewFile.reset();
    if (w_NewFile) return FinishStream(fn, failure);
    w_StreamName.clear();
    w_FlowAt = SIZE_MAX;
    const auto mode = varulo::platform::SaveMode::InPlaceWhenRefused;
    const auto bytes = Unencoded(t_Mem, std::min(t_MemN, t_Mem.Count()), MojiCode);
    const bool saved =
        bytes ? varulo::platform::SaveBytesFile(fn, *bytes, mode, &failure.why)
              : varulo::platform::SaveBytesFile(fn, TempFileBytes(), mode, &failure.why);
    if (saved) return true;
    failure.old = WithoutOldFile(fn);
    return false;
}

// ---- writing as the output grows ---------------------------------------------

void TJGdata::StreamTempFile(const std::u16string& fn) {
    w_NewFile.reset();
    w_StreamName = fn;
    w_FlowAt = kFlowSize;
}

// Writes the lines held into the new file, begun with the first of them,
// and forgets them. The lines are whole and in order: a run that is killed
// leaves a new file that the next run replaces, and fn as it was.
void TJGdata::FlowOut() {
    // A mark may still be rewound to (the replay's attribute bits).
    if (t_Mem.Holding() || t_Mem.Count() == t_Mem.First()) return;
    if (t_Mem.First() == 0) w_NewFile.reset();
    const bool first = !w_NewFile;
    if (first)
        w_NewFile.reset(new varulo::platform::NewFile(w_StreamName, varulo::platform::SaveMode::InPlaceWhenRefused));
    const bool mark = first && MojiCode;
    if (t_Mem.Aside().empty()) {
        w_NewFile->Write(t_Mem.Bytes(mark));
    } else {
        w_NewFile->Write(Encoded(t_Mem, t_Mem.Count(), MojiCode, mark));
    }
    t_Mem.Forget();
}

// The rest of the lines, then the new file in fn's place; every failure on
// the way, from the first write on, is told here.
bool TJGdata::FinishStream(const std::u16string& fn, varulo::TSaveFailure& failure) {
    bool saved = false;
    if (fn == w_StreamName) {
        FlowOut();
        saved = w_NewFile->Finish(&failure.why);
    } else {
        failure.why = kStreamedElsewhere;
    }
    w_StreamName.clear();
    w_FlowAt = SIZE_MAX;
    StopJwwGaibu();
    if (saved) return true;
    failure.old = WithoutOldFile(fn);
    return false;
}

// The host must find no file, or an empty one, rather than its own input,
// which it would read back as commands.
varulo::TOldFile TJGdata::WithoutOldFile(const std::u16string& fn) {
    using varulo::platform::FileKind;
    using varulo::platform::ProbeFile;
    if (ProbeFile(fn).kind != FileKind::Regular) return varulo::TOldFile::None;
    // Wine reports some refused deletions as done: the file is looked for again.
    if (FileKill(fn) && ProbeFile(fn).kind == FileKind::Missing) return varulo::TOldFile::Removed;
    if (varulo::platform::EmptyFile(fn)) return varulo::TOldFile::Emptied;
    return varulo::TOldFile::Left;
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
