// Splitting a loaded text into lines, in one pass and without copies: the
// lines are views into the text.
#include "common/MyFunc.h"

#include "common/wordscan.h"

namespace {

// Where the next unit at or below CR (CR, LF, NUL, or another control
// character) stands, from i on; lines are long runs of printable text.
size_t NextLow(std::u16string_view text, size_t i) {
    return wordscan::Next(
        text, i, [](uint64_t w) { return wordscan::AnyBelow(w, u'\r' + 1); },
        [](char16_t c) { return c <= u'\r'; });
}

}  // namespace

bool TLineSplitter::Next(std::u16string_view& line) {
    if (ended_) return false;
    size_t i = start_;
    for (;;) {
        i = NextLow(text_, i);
        if (i == text_.size() || text_[i] == u'\0') break;
        const char16_t c = text_[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        line = text_.substr(start_, i - start_);
        if (c == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n') ++i;
        start_ = i + 1;
        return true;
    }
    // The end of the text, or a NUL, ends the last line.
    ended_ = true;
    nul_ = i < text_.size();
    if (start_ >= i) return false;
    line = text_.substr(start_, i - start_);
    return true;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    TLineSplitter splitter(text);
    for (std::u16string_view line; splitter.Next(line);) lines.push_back(line);
    return lines;
}
