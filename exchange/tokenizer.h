// Splitting one line of the exchange file into fields.
//
// The plain part of a line is split at blanks and tabs; the first double
// quote (dropped) or equals sign (kept) ends it, and the rest of the line,
// blanks and quotes included, belongs to the field that was open. A text
// value therefore runs to the end of the line, and so does a path after
// "file=".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One object serves a whole file: the fields of every line are copied into
// the same buffer, so splitting a line allocates only when it is longer or
// has more fields than every line before it.
class TTokenizer {
public:
    void Split(std::u16string_view line);
    // The number of fields opened, an empty last field included.
    int N() const { return static_cast<int>(starts_.size()) - 1; }
    // Field i, or the empty text when the line has no field i.
    std::u16string_view F(int i) const;
    double Real(int i) const;
    int32_t Int(int i) const;

private:
    std::u16string text_;         // the fields, one after the other
    std::vector<size_t> starts_;  // start of each field in text_, then the end
};

// StrToFloatN / StrToIntN of a field; short ASCII fields go through the
// narrow conversions without building a string.
double RealOf(std::u16string_view field);
int32_t IntOf(std::u16string_view field);
