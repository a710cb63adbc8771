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

// One object serves a whole file. The fields are views into the line, which
// must outlive them; only a field that a double quote splits in two is
// joined in a buffer of the object's own. Splitting allocates only when a
// line has more fields, or a longer joined field, than every line before.
class TTokenizer {
public:
    void Split(std::u16string_view line);
    // The number of fields opened, an empty last field included.
    int N() const { return static_cast<int>(fields_.size()); }
    // Field i, or the empty text when the line has no field i.
    std::u16string_view F(int i) const;
    double Real(int i) const;
    int32_t Int(int i) const;

private:
    std::u16string_view JoinAroundQuote(std::u16string_view line, size_t start, size_t quote);

    std::vector<std::u16string_view> fields_;
    std::u16string joined_;  // the field around a double quote, without it
};

// StrToFloatN / StrToIntN of a field; short ASCII fields go through the
// narrow conversions without building a string.
double RealOf(std::u16string_view field);
int32_t IntOf(std::u16string_view field);
