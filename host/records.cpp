// The record and command forms of the exchange file, by keyword and field
// count: those that the reader takes, and the two that only the writer
// sends ("hq", the answer with nothing in it, and "h#" comments).
#include "host/records.h"

#include <charconv>

#include "common/MyFunc.h"
#include "exchange/tokenizer.h"

namespace {

enum class TTest { Is, BeginsWith, Contains, Numbers };

struct TForm {
    TTest test;
    std::u16string_view keys;  // for Is: one or more keywords, blank-separated
    bool (*count)(int n);
};

bool AnyCount(int) { return true; }
template <int k>
bool AtLeast(int n) { return n >= k; }
template <int k>
bool Exactly(int n) { return n == k; }
bool SolidCount(int n) { return n == 5 || n == 7 || n >= 9; }

const TForm kForms[] = {
    {TTest::Contains, u"file=", AnyCount},
    {TTest::Is, u"hq bz", AnyCount},
    {TTest::BeginsWith, u"h#", AnyCount},
    {TTest::Is, u"hk", AtLeast<2>},
    {TTest::Is, u"hs", AtLeast<17>},
    {TTest::Is, u"hzs", AtLeast<3>},
    {TTest::Is, u"hcw hch hcd hcc", AtLeast<11>},
    {TTest::Is, u"hn", AtLeast<5>},
    {TTest::Is, u"hrgb", AtLeast<9>},
    {TTest::BeginsWith, u"lg", AnyCount},
    {TTest::BeginsWith, u"ly", AnyCount},
    {TTest::BeginsWith, u"lc", AnyCount},
    {TTest::BeginsWith, u"lt", AnyCount},
    {TTest::BeginsWith, u"lw", AnyCount},
    {TTest::BeginsWith, u"cn", AnyCount},
    {TTest::BeginsWith, u"cc", AnyCount},
    {TTest::Is, u"z1 z2 z3 z4 z5 pl msg #", AnyCount},
    {TTest::BeginsWith, u"pn", AnyCount},
    {TTest::BeginsWith, u"hp", AtLeast<3>},
    {TTest::BeginsWith, u"hhp", AnyCount},
    {TTest::Is, u"ci", Exactly<4>},
    {TTest::Is, u"ci", AtLeast<8>},
    {TTest::Is, u"ch cv cs cr co cp ct ck cz c2", AtLeast<6>},
    {TTest::Is, u"pt", Exactly<3>},
    {TTest::Is, u"pt", AtLeast<6>},
    {TTest::Is, u"BL", AtLeast<4>},
    {TTest::Is, u"sl", SolidCount},
    {TTest::Is, u"sc se so sg", AtLeast<9>},
    {TTest::Numbers, u"", Exactly<4>},
};

bool IsOneOf(std::u16string_view f0, std::u16string_view keys) {
    for (;;) {
        const size_t end = keys.find(u' ');
        if (keys.substr(0, end) == f0) return true;
        if (end == std::u16string_view::npos) return false;
        keys.remove_prefix(end + 1);
    }
}

// A real as the writer writes it ("-1.5", "1E-5"), nothing around it.
bool IsNumber(std::u16string_view field) {
    std::string ascii;
    for (char16_t c : field) {
        if (c > 0x7F) return false;
        ascii.push_back(static_cast<char>(c));
    }
    double v = 0;
    const char* end = ascii.data() + ascii.size();
    const auto r = std::from_chars(ascii.data(), end, v);
    return !ascii.empty() && r.ec == std::errc() && r.ptr == end;
}

bool AllNumbers(const TTokenizer& f) {
    for (int i = 0; i < f.N(); ++i)
        if (!IsNumber(f.F(i))) return false;
    return true;
}

bool Matches(const TForm& form, const TTokenizer& f) {
    const std::u16string_view f0 = f.F(0);
    switch (form.test) {
        case TTest::Is: return IsOneOf(f0, form.keys);
        case TTest::BeginsWith: return f0.starts_with(form.keys);
        case TTest::Contains: return f0.find(form.keys) != std::u16string_view::npos;
        case TTest::Numbers: return AllNumbers(f);
    }
    return false;
}

bool IsKnown(const TTokenizer& f) {
    if (f.N() == 1 && f.F(0).empty()) return true;  // an empty line
    for (const TForm& form : kForms)
        if (form.count(f.N()) && Matches(form, f)) return true;
    return false;
}

// The 1-based number of the line that holds position `pos`.
int LineAt(std::u16string_view text, size_t pos) {
    int number = 1;
    for (size_t i = 0; i < pos; ++i) {
        const bool crlf = text[i] == u'\r' && i + 1 < pos && text[i + 1] == u'\n';
        if ((text[i] == u'\r' && !crlf) || text[i] == u'\n') ++number;
    }
    return number;
}

}  // namespace

std::optional<TStrangeLine> FirstStrangeLine(std::u16string_view text) {
    TTokenizer fields;
    int number = 0;
    for (std::u16string_view line : SplitLines(text)) {
        ++number;
        fields.Split(line);
        if (!IsKnown(fields)) return TStrangeLine{number, std::u16string(line)};
    }
    // The reader stops at a NUL; whatever follows it would be lost unseen.
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos)
        return TStrangeLine{LineAt(text, nul), u"(a NUL character)"};
    return std::nullopt;
}
