// Reading the exchange file: loading, the dispatch of a line to its rule, and
// the rules of the setting and attribute records. The entity rules are in
// entities.cpp.
#include <algorithm>
#include <iterator>

#include "common/MyFunc.h"
#include "common/asciilines.h"
#include "exchange/JwwGaibu.h"
#include "exchange/record_forms.h"
#include "exchange/rules.h"
#include "exchange/tokenizer.h"
#include "platform/system.h"

using varulo::IntOf;
using varulo::TAsciiLineSplitter;
using varulo::TLineSplitter;
using varulo::TReadReport;
using varulo::TRecordForm;
using varulo::TTokenizer;

namespace {

using varulo::rules::TRuleFn;

std::u16string_view From(std::u16string_view s, size_t i) {
    return i < s.size() ? s.substr(i) : std::u16string_view();
}

// The single code unit at index i of s, as a text of its own (empty when s
// is shorter).
std::u16string_view UnitAt(std::u16string_view s, size_t i) {
    return i < s.size() ? s.substr(i, 1) : std::u16string_view();
}

int32_t ZeroUnlessWithin(int32_t v, int32_t hi) { return v >= 0 && v <= hi ? v : 0; }

// One hexadecimal digit at index 2 of the keyword ("lg3", "lyA"), 0..15.
int32_t HexDigitAfterKeyword(std::u16string_view f0) {
    std::u16string digit = u"$";
    digit.append(UnitAt(f0, 2));
    return ZeroUnlessWithin(StrToIntN(digit), 15);
}

// The first record of a kind also sets the host's current value.
void TakeFirst(bool& flag, int32_t& cur, int32_t v) {
    if (!flag) return;
    cur = v;
    flag = false;
}

// "lgn"/"lyn": the keyword's tail and every further field, blank-separated.
std::u16string NameOf(const TTokenizer& f) {
    std::u16string name(From(f.F(0), 3));
    for (int k = 1; k < f.N(); ++k) {
        name.push_back(u' ');
        name.append(f.F(k));
    }
    return name;
}

// ---- settings ---------------------------------------------------------------

void DrawingFile(TJGdata& d, const TTokenizer& f) { d.ZumenFile = From(f.F(0), 5); }

void AxisAngle(TJGdata& d, const TTokenizer& f) { d.Jikukaku = f.Real(1); }

void GroupScales(TJGdata& d, const TTokenizer& f) {
    for (int g = 0; g < 16; ++g) d.LGrpScale[g] = f.Real(g + 1);
}

void PaperSize(TJGdata& d, const TTokenizer& f) {
    d.ZumenXsize = f.Real(1);
    d.ZumenYsize = f.Real(2);
}

// "hcw", "hch", "hcd": the keyword's last letter names the measure.
void TextKindSize(TJGdata& d, const TTokenizer& f) {
    const char16_t which = f.F(0)[2];
    double TJwwMojisyu::*measure = which == u'w'   ? &TJwwMojisyu::mw
                                   : which == u'h' ? &TJwwMojisyu::mh
                                                   : &TJwwMojisyu::md;
    for (int k = 1; k <= 10; ++k) d.Mojisyu[k].*measure = f.Real(k);
}

void TextKindColour(TJGdata& d, const TTokenizer& f) {
    for (int k = 1; k <= 10; ++k) d.Mojisyu[k].mc = f.Int(k);
}

void PaperCoordinates(TJGdata& d, const TTokenizer&) { d.Zusun = true; }

void AreaRect(TJGdata& d, const TTokenizer& f) {
    d.AreaX1 = f.Real(1);
    d.AreaY1 = f.Real(2);
    d.AreaX2 = f.Real(3);
    d.AreaY2 = f.Real(4);
}

// Values past the table's end are ignored.
void ColourValues(TJGdata& d, const TTokenizer& f) {
    const int n = std::min(f.N() - 1, static_cast<int>(std::size(d.RGB)));
    for (int k = 1; k <= n; ++k) d.RGB[k - 1] = f.Int(k);
}

void GroupName(TJGdata& d, const TTokenizer& f) {
    d.LGrpName[static_cast<size_t>(d.w_LGrp)] = NameOf(f);
}

void LayerName(TJGdata& d, const TTokenizer& f) {
    d.LayName[static_cast<size_t>(d.w_LGrp * 16 + d.w_Lay)] = NameOf(f);
}

// ---- attributes ---------------------------------------------------------------

void LayerGroup(TJGdata& d, const TTokenizer& f) {
    const int32_t g = HexDigitAfterKeyword(f.F(0));
    TakeFirst(d.w_FlgLGrp, d.CurLGrp, g);
    d.w_LGrp = g;
    if (f.N() >= 2) d.LGrpStat[static_cast<size_t>(g)] = f.Int(1);
    d.w_CrvFl = false;
}

void Layer(TJGdata& d, const TTokenizer& f) {
    const int32_t l = HexDigitAfterKeyword(f.F(0));
    TakeFirst(d.w_FlgLay, d.CurLay, l);
    d.w_Lay = l;
    if (f.N() >= 2) d.LayStat[static_cast<size_t>(d.w_LGrp * 16 + l)] = f.Int(1);
    d.w_CrvFl = false;
}

// Colour 10 carries the fill colour of the solids that follow.
void Colour(TJGdata& d, const TTokenizer& f) {
    const int32_t c = IntOf(From(f.F(0), 2));
    TakeFirst(d.w_FlgCol, d.CurCol, c);
    d.w_Col = c;
    if (c == 10 && f.N() >= 2) d.w_SlCol = f.Int(1);
    d.w_CrvFl = false;
}

void LineType(TJGdata& d, const TTokenizer& f) {
    const int32_t t = IntOf(From(f.F(0), 2));
    TakeFirst(d.w_FlgLtp, d.CurLtp, t);
    d.w_Ltp = t;
    d.w_CrvFl = false;
}

void LineWidth(TJGdata& d, const TTokenizer& f) {
    const int32_t w = IntOf(From(f.F(0), 2));
    TakeFirst(d.w_FlgWid, d.CurWid, w);
    d.w_Wid = w;
    d.WidF = true;
    d.w_CrvFl = false;
}

void Font(TJGdata& d, const TTokenizer& f) {
    const std::u16string_view name = From(f.F(0), 3);
    if (d.CurFont.empty()) d.CurFont = name;
    d.w_Font = name;
    d.w_CrvFl = false;
}

void FreeSize(const TTokenizer& f, double& w, double& h, double& sp, int32_t& col) {
    w = f.Real(1);
    h = f.Real(2);
    sp = f.Real(3);
    col = f.Int(4);
}

// Kind 0 is the free size, given by the record's values when it has them.
void TextKind(TJGdata& d, const TTokenizer& f) {
    const int32_t m = IntOf(From(f.F(0), 2));
    const bool sized = m == 0 && f.N() >= 5;
    if (d.w_FlgMjs) {
        d.CurMjs = m;
        if (sized) FreeSize(f, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC);
        d.w_FlgMjs = false;
    }
    d.w_Mjs = m;
    if (sized) FreeSize(f, d.w_MjsW, d.w_MjsH, d.w_MjsD, d.w_MjsC);
    d.w_CrvFl = false;
}

void BasePoint(TJGdata& d, const TTokenizer& f) {
    d.w_Mbs = ZeroUnlessWithin(StrToIntN(UnitAt(f.F(0), 2)), 8);
    d.w_CrvFl = false;
}

// "z1" .. "z5": the bits 1, 2, 4, 8, 16.
void AttrBit(TJGdata& d, const TTokenizer& f) { d.w_Attr |= 1 << (f.F(0)[1] - u'1'); }

void PointColour(TJGdata& d, const TTokenizer& f) {
    d.w_PtCol = IntOf(From(f.F(0), 2));
    d.w_CrvFl = false;
}

void OpenPolyline(TJGdata& d, const TTokenizer&) {
    ++d.w_CrvNo;
    d.w_CrvFl = true;
    d.w_DimFl = false;
}

void OpenDimension(TJGdata& d, const TTokenizer&) {
    d.w_DimFl = true;
    d.w_CrvFl = false;
}

void CloseGroup(TJGdata& d, const TTokenizer&) {
    d.w_CrvFl = false;
    d.w_DimFl = false;
}

// ---- indicated points ---------------------------------------------------------

struct TPointSuffix {
    std::u16string_view text;
    int32_t state;
};

// Tried in this order; a later match overrides an earlier one.
constexpr TPointSuffix kPointSuffixes[] = {{u"-", 1}, {u"ln", 2}, {u"ci", 3}, {u"ch", 4}};

// "hp<n>[suffix] x y": the suffix tells what the point was indicated on.
void IndicatedPoint(TJGdata& d, const TTokenizer& f) {
    const std::u16string_view f0 = f.F(0);
    std::u16string_view number = From(f0, 2);
    int32_t state = 0;
    for (const TPointSuffix& s : kPointSuffixes) {
        const size_t p = f0.find(s.text);
        if (p == std::u16string_view::npos || p < 2) continue;
        number = f0.substr(2, p - 2);
        state = s.state;
    }
    const int32_t n = IntOf(number);
    if (n < 1 || n > 99) return;
    d.IPoints[static_cast<size_t>(n)] = TJwwIndPoint{true, f.Real(1), f.Real(2), state};
    ++d.IPointN;
}

constexpr std::u16string_view kEntitySuffixes[] = {u"ln", u"ci", u"ch"};

// "hhp<n>[suffix]": the indicated point that the next entity carries.
void IndicatedPointNo(TJGdata& d, const TTokenizer& f) {
    const std::u16string_view f0 = f.F(0);
    size_t e = f0.size();
    for (std::u16string_view s : kEntitySuffixes) {
        const size_t p = f0.find(s);
        if (p != std::u16string_view::npos && p >= 3) e = p - 3;
    }
    d.w_IPNo = IntOf(From(f0, 3).substr(0, e));
}

// ---- the dispatch -------------------------------------------------------------

enum class TTest { Is, BeginsWith, Contains, Any };

struct TRule {
    TTest test;
    std::u16string_view keys[10];  // for Is, any of them; otherwise the first
    bool (*count)(int n);
    TRuleFn apply;
};

bool AnyCount(int) { return true; }
template <int k>
bool AtLeast(int n) { return n >= k; }
template <int k>
bool Exactly(int n) { return n == k; }
bool SolidCount(int n) { return n == 5 || n == 7 || n >= 9; }

// The keys are ASCII: a first field of ASCII bytes is compared with them
// unit by unit, as its widened text would be.
template <class Ch>
bool SameAt(std::basic_string_view<Ch> f0, size_t at, std::u16string_view key) {
    if (f0.size() - at < key.size()) return false;
    for (size_t k = 0; k < key.size(); ++k)
        if (static_cast<char16_t>(f0[at + k]) != key[k]) return false;
    return true;
}

template <class Ch>
bool IsOneOf(std::basic_string_view<Ch> f0, const std::u16string_view (&keys)[10]) {
    for (std::u16string_view k : keys) {
        if (k.empty()) return false;
        if (k.size() == f0.size() && SameAt(f0, 0, k)) return true;
    }
    return false;
}

template <class Ch>
bool HasKey(std::basic_string_view<Ch> f0, std::u16string_view key) {
    for (size_t at = 0; at + key.size() <= f0.size(); ++at)
        if (SameAt(f0, at, key)) return true;
    return false;
}

template <class Ch>
bool Matches(const TRule& r, std::basic_string_view<Ch> f0) {
    switch (r.test) {
        case TTest::Is: return IsOneOf(f0, r.keys);
        case TTest::BeginsWith: return SameAt(f0, 0, r.keys[0]);
        case TTest::Contains: return HasKey(f0, r.keys[0]);
        case TTest::Any: return true;
    }
    return false;
}

// The first rule whose keyword and field count both fit takes the line; a
// keyword whose count does not fit lets the later rules try.
const TRule kRules[] = {
    {TTest::Contains, {u"file="}, AnyCount, DrawingFile},
    {TTest::Is, {u"hk"}, AtLeast<2>, AxisAngle},
    {TTest::Is, {u"hs"}, AtLeast<17>, GroupScales},
    {TTest::Is, {u"hzs"}, AtLeast<3>, PaperSize},
    {TTest::Is, {u"hcw", u"hch", u"hcd"}, AtLeast<11>, TextKindSize},
    {TTest::Is, {u"hcc"}, AtLeast<11>, TextKindColour},
    {TTest::Is, {u"bz"}, AnyCount, PaperCoordinates},
    {TTest::Is, {u"hn"}, AtLeast<5>, AreaRect},
    {TTest::Is, {u"hrgb"}, AtLeast<9>, ColourValues},
    {TTest::BeginsWith, {u"lgn"}, AnyCount, GroupName},
    {TTest::BeginsWith, {u"lyn"}, AnyCount, LayerName},
    {TTest::BeginsWith, {u"lg"}, AnyCount, LayerGroup},
    {TTest::BeginsWith, {u"ly"}, AnyCount, Layer},
    {TTest::BeginsWith, {u"lc"}, AnyCount, Colour},
    {TTest::BeginsWith, {u"lt"}, AnyCount, LineType},
    {TTest::BeginsWith, {u"lw"}, AnyCount, LineWidth},
    {TTest::BeginsWith, {u"cn$"}, AnyCount, Font},
    {TTest::BeginsWith, {u"cn"}, AnyCount, TextKind},
    {TTest::BeginsWith, {u"cc"}, AnyCount, BasePoint},
    {TTest::Is, {u"z1", u"z2", u"z3", u"z4", u"z5"}, AnyCount, AttrBit},
    {TTest::BeginsWith, {u"pn"}, AnyCount, PointColour},
    {TTest::Is, {u"pl"}, AnyCount, OpenPolyline},
    {TTest::Is, {u"msg"}, AnyCount, OpenDimension},
    {TTest::Is, {u"#"}, AnyCount, CloseGroup},
    {TTest::BeginsWith, {u"hp"}, AtLeast<3>, IndicatedPoint},
    {TTest::BeginsWith, {u"hhp"}, AnyCount, IndicatedPointNo},
    {TTest::Is, {u"ci"}, Exactly<4>, varulo::rules::Circle},
    {TTest::Is, {u"ci"}, AtLeast<8>, varulo::rules::ArcOrEllipse},
    {TTest::Is, {u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"}, AtLeast<6>,
     varulo::rules::TextOrDim},
    {TTest::Is, {u"pt"}, Exactly<3>, varulo::rules::Point},
    {TTest::Is, {u"pt"}, AtLeast<6>, varulo::rules::Mark},
    {TTest::Is, {u"BL"}, AtLeast<4>, varulo::rules::Block},
    {TTest::Is, {u"sl"}, SolidCount, varulo::rules::Solid},
    {TTest::Is, {u"sc", u"se", u"so", u"sg"}, AtLeast<9>, varulo::rules::RoundSolid},
    {TTest::Any, {}, Exactly<4>, varulo::rules::LineOrDimLine},
};
static_assert(std::size(kRules) == 35);

// Whether a rule can take a line whose first field begins with the unit c.
bool CanBeginWith(const TRule& r, char16_t c) {
    if (r.test == TTest::Any || r.test == TTest::Contains) return true;
    for (std::u16string_view k : r.keys)
        if (!k.empty() && k[0] == c) return true;
    return false;
}

// The rules of kRules, in their order, that can take a line, by the first
// unit of its first field: most lines need try only a few. The last entry
// serves every first unit outside ASCII.
class TRuleIndex {
public:
    TRuleIndex() {
        for (char16_t c = 0; c < kOther; ++c)
            for (const TRule& r : kRules)
                if (CanBeginWith(r, c)) byFirst_[c].push_back(&r);
        for (const TRule& r : kRules)
            if (r.test == TTest::Any || r.test == TTest::Contains) byFirst_[kOther].push_back(&r);
    }
    template <class Ch>
    const std::vector<const TRule*>& For(std::basic_string_view<Ch> f0) const {
        const auto first = f0.empty() ? 0u : static_cast<unsigned>(f0[0]);
        return byFirst_[!f0.empty() && first < kOther ? first : kOther];
    }

private:
    static constexpr char16_t kOther = 128;
    std::vector<const TRule*> byFirst_[kOther + 1];
};

const TRuleIndex kRuleIndex;

template <class Ch>
const TRule* RuleFor(std::basic_string_view<Ch> f0, int n) {
    for (const TRule* r : kRuleIndex.For(f0))
        if (r->count(n) && Matches(*r, f0)) return r;
    return nullptr;
}

// One more line read, and whether a rule took it.
void Note(TReadReport& report, bool taken) {
    ++report.lines;
    if (!taken) report.ignored.push_back(report.lines);
}

// The rule that takes the line, if any.
const TRule* RuleFor(const TTokenizer& fields) {
    return fields.Ascii() ? RuleFor(fields.A(0), fields.N()) : RuleFor(fields.F(0), fields.N());
}

// The rule of the last line, for the next: the rule depends only on the
// first field and the field count, and a file holds long runs of records of
// one kind. Only short first fields are remembered.
class TLastRule {
public:
    const TRule* For(const TTokenizer& fields) {
        return fields.Ascii() ? For(fields.A(0), fields.N()) : For(fields.F(0), fields.N());
    }

private:
    template <class Ch>
    const TRule* For(std::basic_string_view<Ch> f0, int n) {
        if (n == n_ && f0.size() == size_ && Same(f0)) return rule_;
        const TRule* r = RuleFor(f0, n);
        if (f0.size() > std::size(key_)) return r;
        for (size_t k = 0; k < f0.size(); ++k) key_[k] = static_cast<char16_t>(f0[k]);
        size_ = f0.size();
        n_ = n;
        rule_ = r;
        return r;
    }
    template <class Ch>
    bool Same(std::basic_string_view<Ch> f0) const {
        for (size_t k = 0; k < size_; ++k)
            if (static_cast<char16_t>(f0[k]) != key_[k]) return false;
        return true;
    }

    char16_t key_[8] = {};
    size_t size_ = 0;
    int n_ = -1;
    const TRule* rule_ = nullptr;
};

// The line split into fields, to its rule; false when no rule took it. A
// line of blanks is nothing to take.
bool Apply(TJGdata& d, const TTokenizer& fields, TLastRule& last) {
    if (fields.N() == 1 && (fields.Ascii() ? fields.A(0).empty() : fields.F(0).empty()))
        return true;
    const TRule* r = last.For(fields);
    if (r) r->apply(d, fields);
    return r != nullptr;
}

// The lines of one piece, each to its rule; each tells how far the reading
// has come, and the report (if asked for) whether a rule took it. False when
// a NUL ended the text.
template <class Splitter, class Ch>
bool ReadLines(TJGdata& d, const varulo::platform::TextPiece& piece, std::basic_string_view<Ch> text,
               TTokenizer& fields, TLastRule& last, TReadReport* report) {
    const double perUnit =
        text.empty() ? 0 : (piece.to - piece.from) / static_cast<double>(text.size());
    Splitter lines(text);
    for (std::basic_string_view<Ch> line; lines.Next(line);) {
        d.w_ReadShare =
            piece.from + perUnit * static_cast<double>(line.data() + line.size() - text.data());
        fields.Split(line);
        const bool taken = Apply(d, fields, last);
        if (report) Note(*report, taken);
    }
    if (report && lines.EndedAtNul()) report->endedAtNul = true;
    return !lines.EndedAtNul();
}

}  // namespace

varulo::TRecordForm varulo::RecordForm(const TTokenizer& fields) {
    const TRule* r = RuleFor(fields);
    if (!r) return TRecordForm::None;
    return r->test == TTest::Any ? TRecordForm::FourFields : TRecordForm::Keyword;
}

// The text comes in pieces of whole lines as the file is read, so that the
// file never stands in memory whole; a NUL ends it, as it ends a loaded
// text. A file that breaks off while it is read leaves nothing of itself,
// as one that cannot be read at all. Each line tells how far the reading
// has come, which lets the lists take their room at once.
void TJGdata::PreferLargePages(void* p, size_t bytes) { varulo::platform::PreferLargePages(p, bytes); }

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    std::u16string ignored;
    return OpenTempFile(fn, ignored);
}

bool TJGdata::OpenTempFile(const std::u16string& fn, std::u16string& failure) {
    return ReadTempFile(fn, failure, nullptr);
}

bool TJGdata::OpenTempFile(const std::u16string& fn, std::u16string& failure,
                           TReadReport& report) {
    report = TReadReport{};
    if (ReadTempFile(fn, failure, &report)) return true;
    report = TReadReport{};
    return false;
}

// The report, when there is one, learns of every line and of those that no
// rule took.
bool TJGdata::ReadTempFile(const std::u16string& fn, std::u16string& failure,
                           TReadReport* report) {
    MojiCode = false;
    // Only a regular file is read; nothing else changes the object.
    if (const varulo::platform::FileProbe probe = varulo::platform::ProbeFile(fn);
        probe.kind != varulo::platform::FileKind::Regular) {
        failure = probe.why;
        return false;
    }
    TTokenizer fields;
    TLastRule last;
    const auto take = [&](const varulo::platform::TextPiece& piece) {
        return piece.ascii.empty()
                   ? ReadLines<TLineSplitter>(*this, piece, piece.text, fields, last, report)
                   : ReadLines<TAsciiLineSplitter>(*this, piece, piece.ascii, fields, last, report);
    };
    const auto encoding =
        varulo::platform::LoadTextFileInPieces(fn, take, &failure, varulo::platform::PieceForm::AsciiBytes);
    w_ReadShare = 0;
    if (!encoding) {
        DataInit();
        return false;
    }
    MojiCode = *encoding == varulo::platform::TextEncoding::Utf8;
    return true;
}

void TJGdata::ReadTempLine(std::u16string_view line) {
    TTokenizer fields;
    fields.Split(line);
    TLastRule none;
    Apply(*this, fields, none);
}
