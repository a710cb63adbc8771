// Splitting one line of the exchange file into fields.
//
// The plain part of a line is split at blanks and tabs; the first double
// quote (dropped) or equals sign (kept) ends it, and the rest of the line,
// blanks and quotes included, belongs to the field that was open. A text
// value therefore runs to the end of the line, and so does a path after
// "file=".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"

namespace varulo {

// One object serves a whole file. The fields are views into the line, which
// must outlive them; only a field that a double quote splits in two is
// joined in a buffer of the object's own. Splitting allocates only when a
// line has more fields, or a longer joined field, than every line before.
//
// A line of ASCII bytes is split as the same line of code units would be,
// without widening it: its numbers are read from the bytes, and its fields
// are widened, all at once, only when one of them is asked for as text.
class TTokenizer {
public:
    void Split(std::u16string_view line);
    void Split(std::string_view asciiLine);
    // The number of fields opened, an empty last field included.
    int N() const { return static_cast<int>(ascii_ ? narrow_.size() : wide_.size()); }
    // Field i, or the empty text when the line has no field i.
    std::u16string_view F(int i) const;
    // A plain decimal of an ASCII line, nearly every field of a file, is
    // read here, without a call; the rest by the general way.
    double Real(int i) const {
        double v;
        return ascii_ && ReadPlainDecimal(A(i), v) ? v : OtherReal(i);
    }
    int32_t Int(int i) const;
    // Whether the line was split from ASCII bytes, and then field i as
    // those bytes (empty when there is none).
    bool Ascii() const { return ascii_; }
    std::string_view A(int i) const {
        return ascii_ && i >= 0 && i < N() ? narrow_[static_cast<size_t>(i)] : std::string_view();
    }

private:
    void Widen() const;
    double OtherReal(int i) const;

    bool ascii_ = false;
    std::vector<std::string_view> narrow_;
    std::string joinedNarrow_;
    // The fields as text: views into the line, or, for an ASCII line, into
    // widened_ once Widen has run.
    mutable std::vector<std::u16string_view> wide_;
    mutable bool wideDone_ = true;
    mutable std::u16string widened_;
    std::u16string joined_;  // the field around a double quote, without it
};

// StrToFloatN / StrToIntN of a field; short ASCII fields go through the
// narrow conversions without building a string.
double RealOf(std::u16string_view field);
int32_t IntOf(std::u16string_view field);

}  // namespace varulo
