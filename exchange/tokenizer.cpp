// Splitting one line of the exchange file into fields.
#include "exchange/tokenizer.h"

#include "common/MyFunc.h"
#include "common/decimal.h"
#include "common/wordscan.h"

namespace varulo {

namespace {

template <class Ch>
bool IsSeparator(Ch c) {
    return c == Ch(' ') || c == Ch('\t');
}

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
// quote), from k on; digits and letters, most of a line, are passed a word
// at a time.
template <class Ch>
bool Special(Ch c) {
    return c <= Ch('"') || c == Ch('=');
}

size_t NextSpecial(std::u16string_view line, size_t k) {
    return wordscan::Next(
        line, k,
        [](uint64_t w) { return wordscan::AnyBelow(w, u'"' + 1) | wordscan::AnyEqual(w, u'='); },
        Special<char16_t>);
}

// The open field's part before the quote and the rest of the line after it.
template <class Ch>
std::basic_string_view<Ch> JoinAroundQuote(std::basic_string_view<Ch> line, size_t start,
                                           size_t quote, std::basic_string<Ch>& joined) {
    if (quote == start) return line.substr(quote + 1);
    joined.assign(line.substr(start, quote - start));
    joined.append(line.substr(quote + 1));
    return joined;
}

// A field ends at a blank or tab; a run of them separates once. The first
// double quote or equals sign gives the rest of the line to the open field.
template <class Ch>
void SplitInto(std::basic_string_view<Ch> line, std::vector<std::basic_string_view<Ch>>& fields,
               std::basic_string<Ch>& joined) {
    fields.clear();
    size_t start = 0;  // of the open field
    for (size_t k = 0; (k = NextSpecial(line, k)) < line.size(); ++k) {
        const Ch c = line[k];
        if (c == Ch('=')) {
            fields.push_back(line.substr(start));
            return;
        }
        if (c == Ch('"')) {
            fields.push_back(JoinAroundQuote(line, start, k, joined));
            return;
        }
        if (!IsSeparator(c)) continue;
        if (k > start) fields.push_back(line.substr(start, k - start));
        start = k + 1;
    }
    fields.push_back(line.substr(start));
}

// The special bytes of eight ASCII bytes, each marked by its top bit, all of
// them exactly: a byte below the quote's successor, or the equals sign. The
// sums stay within their bytes; a byte from 0x80 on, which an ASCII line
// has none of, is taken without its top bit, and the caller looks at the
// byte itself.
uint64_t SpecialMarks(uint64_t w) {
    constexpr uint64_t kEach = wordscan::kByteLanes;
    const uint64_t low = w & kEach * 0x7F;
    const uint64_t below = ~(low + kEach * (0x80 - ('"' + 1)));
    const uint64_t equal = ~((low ^ kEach * '=') + kEach * 0x7F);
    return (below | equal) & wordscan::kByteHighs;
}

// SplitInto for a line of ASCII bytes: every special byte of a word is found
// from the word's marks, one after the other, without loading the word
// again; the last word overlaps the one before it.
void SplitAscii(std::string_view line, std::vector<std::string_view>& fields,
                std::string& joined) {
    fields.clear();
    size_t start = 0;  // of the open field
    // The special byte at k: true when it gives the rest of the line away.
    const auto special = [&](size_t k) {
        const char c = line[k];
        if (c == '=') {
            fields.push_back(line.substr(start));
            return true;
        }
        if (c == '"') {
            fields.push_back(JoinAroundQuote(line, start, k, joined));
            return true;
        }
        if (IsSeparator(c)) {
            if (k > start) fields.push_back(line.substr(start, k - start));
            start = k + 1;
        }
        return false;
    };
    const auto word = [&](size_t at, uint64_t marks) {
        for (; marks; marks &= marks - 1)
            if (special(at + static_cast<size_t>(std::countr_zero(marks)) / 8)) return true;
        return false;
    };
    const size_t size = line.size();
    size_t k = 0;
    for (; k + 8 <= size; k += 8)
        if (word(k, SpecialMarks(wordscan::Load(line.data() + k)))) return;
    if (k < size && size >= 8) {
        // The last eight bytes, less those already seen.
        const size_t at = size - 8;
        if (word(at, SpecialMarks(wordscan::Load(line.data() + at)) & ~uint64_t(0) << 8 * (k - at)))
            return;
    } else {
        for (; k < size; ++k)
            if (Special(line[k]) && special(k)) return;
    }
    fields.push_back(line.substr(start));
}

}  // namespace

void TTokenizer::Split(std::u16string_view line) {
    ascii_ = false;
    wideDone_ = true;
    SplitInto(line, wide_, joined_);
}

void TTokenizer::Split(std::string_view asciiLine) {
    ascii_ = true;
    wideDone_ = false;
    SplitAscii(asciiLine, narrow_, joinedNarrow_);
}

// Every field at once, so that the views handed out stay valid together.
void TTokenizer::Widen() const {
    size_t units = 0;
    for (std::string_view f : narrow_) units += f.size();
    widened_.resize(units);
    wide_.clear();
    char16_t* o = widened_.data();
    for (std::string_view f : narrow_) {
        for (char c : f) *o++ = static_cast<char16_t>(c);
        wide_.emplace_back(o - f.size(), f.size());
    }
    wideDone_ = true;
}

std::u16string_view TTokenizer::F(int i) const {
    if (i < 0 || i >= N()) return {};
    if (!wideDone_) Widen();
    return wide_[static_cast<size_t>(i)];
}

double TTokenizer::OtherReal(int i) const {
    return ascii_ ? StrToFloatN(A(i)) : RealOf(F(i));
}

int32_t TTokenizer::Int(int i) const { return ascii_ ? StrToIntN(A(i)) : IntOf(F(i)); }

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

}  // namespace varulo
