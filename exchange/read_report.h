// What the reader made of a file's lines, for a tool that checks exchange
// files: TJGdata::OpenTempFile(fn, failure, report).
#pragma once

static_assert(__cplusplus >= 201703L, "Varulo's exchange layer needs C++17 or later (-std=c++17)");

#include <cstdint>
#include <vector>

namespace varulo {

struct TReadReport {
    // The lines read, empty ones included; they end at CR LF, CR or LF.
    int32_t lines = 0;
    // The numbers (from 1) of the lines that no record took: an unknown
    // keyword, or a field count that fits no record of the keyword. Empty
    // lines and lines of blanks are not among them.
    std::vector<int32_t> ignored;
    // A NUL ended the text before the end of the file: what followed it was
    // not read.
    bool endedAtNul = false;
};

}  // namespace varulo
