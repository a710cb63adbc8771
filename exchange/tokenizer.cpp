// Splitting one line of the exchange file into fields.
#include "exchange/tokenizer.h"

#include "common/MyFunc.h"

namespace {

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t'; }

// Copies a short all-ASCII field into buf; false when it does not fit or
// holds any other unit, and the caller takes the general conversion.
bool NarrowCopy(std::u16string_view field, char* buf, size_t size) {
    if (field.size() > size) return false;
    for (size_t k = 0; k < field.size(); ++k) {
        if (field[k] > 0x7F) return false;
        buf[k] = static_cast<char>(field[k]);
    }
    return true;
}

constexpr size_t kNarrowSize = 64;

}  // namespace

void TTokenizer::Split(std::u16string_view line) {
    text_.clear();
    starts_.clear();
    starts_.push_back(0);
    for (size_t k = 0; k < line.size(); ++k) {
        const char16_t c = line[k];
        if (c == u'"' || c == u'=') {
            if (c == u'=') text_.push_back(c);
            text_.append(line.substr(k + 1));
            break;
        }
        if (!IsSeparator(c)) {
            text_.push_back(c);
        } else if (text_.size() > starts_.back()) {
            starts_.push_back(text_.size());
        }
    }
    starts_.push_back(text_.size());
}

std::u16string_view TTokenizer::F(int i) const {
    if (i < 0 || i >= N()) return {};
    const size_t begin = starts_[static_cast<size_t>(i)];
    return std::u16string_view(text_).substr(begin, starts_[static_cast<size_t>(i) + 1] - begin);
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
