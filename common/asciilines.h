// The lines of a text held as ASCII bytes, split as TLineSplitter splits a
// text: breaks are CR LF, a lone CR and a lone LF alike; a NUL ends the
// text; a break at the very end adds no empty line. The reader's path for
// the lines that it never widens.
#pragma once

#include <string_view>

namespace varulo {

class TAsciiLineSplitter {
public:
    explicit TAsciiLineSplitter(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line);
    bool EndedAtNul() const { return nul_; }

private:
    std::string_view text_;
    size_t start_ = 0;
    bool ended_ = false;
    bool nul_ = false;
};

}  // namespace varulo
