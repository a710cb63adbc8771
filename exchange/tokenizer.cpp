// Splitting one line of the exchange file into fields.
#include "exchange/tokenizer.h"

#include "common/MyFunc.h"
#include "common/wordscan.h"

namespace {

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t'; }

// Copies a short all-ASCII field into buf; false when it does not fit or
// holds any other unit, and the caller takes the general conversion. The
// copy runs without a branch per unit, which the compiler can vectorise.
bool NarrowCopy(std::u16string_view field, char* buf, size_t size) {
    if (field.size() > size) return false;
    char16_t all = 0;
    for (size_t k = 0; k < field.size(); ++k) {
        all |= field[k];
        buf[k] = static_cast<char>(field[k]);
    }
    return all < 0x80;
}

constexpr size_t kNarrowSize = 64;

// A blank, tab, double quote or equals sign (or another unit below the
// quote), from k on; digits and letters, most of a line, are passed four
// at a time.
bool Special(char16_t c) { return c <= u'"' || c == u'='; }

size_t NextSpecial(std::u16string_view line, size_t k) {
    return wordscan::Next(
        line, k,
        [](uint64_t w) { return wordscan::AnyBelow(w, u'"' + 1) | wordscan::AnyEqual(w, u'='); },
        Special);
}

}  // namespace

// A field ends at a blank or tab; a run of them separates once. The first
// double quote or equals sign gives the rest of the line to the open field.
void TTokenizer::Split(std::u16string_view line) {
    fields_.clear();
    size_t start = 0;  // of the open field
    for (size_t k = 0; (k = NextSpecial(line, k)) < line.size(); ++k) {
        const char16_t c = line[k];
        if (c == u'=') {
            fields_.push_back(line.substr(start));
            return;
        }
        if (c == u'"') {
            fields_.push_back(JoinAroundQuote(line, start, k));
            return;
        }
        if (!IsSeparator(c)) continue;
        if (k > start) fields_.push_back(line.substr(start, k - start));
        start = k + 1;
    }
    fields_.push_back(line.substr(start));
}

// The open field's part before the quote and the rest of the line after it.
std::u16string_view TTokenizer::JoinAroundQuote(std::u16string_view line, size_t start,
                                                size_t quote) {
    if (quote == start) return line.substr(quote + 1);
    joined_.assign(line.substr(start, quote - start));
    joined_.append(line.substr(quote + 1));
    return joined_;
}

std::u16string_view TTokenizer::F(int i) const {
    return i >= 0 && i < N() ? fields_[static_cast<size_t>(i)] : std::u16string_view();
}

double TTokenizer::Real(int i) const { return RealOf(F(i)); }

int32_t TTokenizer::Int(int i) const { return IntOf(F(i)); }

double RealOf(std::u16string_view field) {
    char buf[kNarrowSize];
    if (NarrowCopy(field, buf, sizeof buf)) return StrToFloatN(std::string_view(buf, field.size()));
    return StrToFloatN(field);
}

int32_t IntOf(std::u16string_view field) {
    char buf[kNarrowSize];
    if (NarrowCopy(field, buf, sizeof buf)) return StrToIntN(std::string_view(buf, field.size()));
    return StrToIntN(field);
}
