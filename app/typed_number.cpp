// The characters an input method gives in place of those of a number.
#include "app/typed_number.h"

#include <algorithm>
#include <iterator>

#include "common/MyFunc.h"

using varulo::TryStrToFloatN;
using varulo::TryStrToIntN;

namespace {

// Trims the half and full width blanks around a typed text and maps each remaining character
// through one table, so that the common parsers meet plain ASCII. TypedReal and TypedInt both go
// through TypedNumber and turn a failed parse into an empty optional. An empty or blank text
// becomes an empty string, which is left to the parser to judge.
struct TTyped {
    char16_t typed;
    char16_t ascii;
};

constexpr TTyped kTyped[] = {
    {u'０', u'0'}, {u'１', u'1'}, {u'２', u'2'}, {u'３', u'3'}, {u'４', u'4'},
    {u'５', u'5'}, {u'６', u'6'}, {u'７', u'7'}, {u'８', u'8'}, {u'９', u'9'},
    {u'．', u'.'}, {u'。', u'.'},                                // full stops
    {u'－', u'-'}, {u'ー', u'-'}, {u'−', u'-'}, {u'‐', u'-'},    // minus, long vowel, minus sign, hyphen
    {u'＋', u'+'}, {u'Ｅ', u'E'}, {u'ｅ', u'E'},
};

constexpr std::u16string_view kBlanks = u" \u3000";

char16_t Ascii(char16_t c) {
    const auto at = std::find_if(std::begin(kTyped), std::end(kTyped),
                                 [c](const TTyped& t) { return t.typed == c; });
    return at == std::end(kTyped) ? c : at->ascii;
}

}  // namespace

std::u16string TypedNumber(std::u16string_view typed) {
    const size_t first = typed.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos) return {};
    // A non-blank character exists here, so the last one is at or after first: for " 12 " first is
    // 1, last is 2 and the length 2.
    typed = typed.substr(first, typed.find_last_not_of(kBlanks) - first + 1);
    std::u16string text(typed.size(), u'\0');
    std::transform(typed.begin(), typed.end(), text.begin(), Ascii);
    return text;
}

std::optional<double> TypedReal(std::u16string_view typed) {
    double v = 0;
    if (!TryStrToFloatN(TypedNumber(typed), v)) return std::nullopt;
    return v;
}

std::optional<int32_t> TypedInt(std::u16string_view typed) {
    int32_t v = 0;
    if (!TryStrToIntN(TypedNumber(typed), v)) return std::nullopt;
    return v;
}
