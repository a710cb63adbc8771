// Splitting a loaded text into lines, in one pass and without copies: the
// lines are views into the text.
#include "common/MyFunc.h"

#include "common/asciilines.h"
#include "common/wordscan.h"

namespace varulo {

namespace {

// Where the next unit at or below CR (CR, LF, NUL, or another control
// character) stands, from i on; lines are long runs of printable text.
size_t NextLow(std::u16string_view text, size_t i) {
    return wordscan::Next(
        text, i, [](uint64_t w) { return wordscan::AnyBelow(w, u'\r' + 1); },
        [](char16_t c) { return c <= u'\r'; });
}

size_t NextLow(std::string_view text, size_t i) {
    return wordscan::Next(
        text, i, [](uint64_t w) { return wordscan::AnyByteBelow(w, '\r' + 1); },
        [](char c) { return c <= '\r'; });
}

// One step of either splitter over its text from *start on: the next line,
// or false at the end; a NUL, or the end of the text, ends the last line.
template <class Ch>
bool NextLine(std::basic_string_view<Ch> text, size_t& start, bool& ended, bool& nul,
              std::basic_string_view<Ch>& line) {
    if (ended) return false;
    size_t i = start;
    for (;;) {
        i = NextLow(text, i);
        if (i == text.size() || text[i] == Ch('\0')) break;
        const Ch c = text[i];
        if (c != Ch('\r') && c != Ch('\n')) {
            ++i;
            continue;
        }
        line = text.substr(start, i - start);
        if (c == Ch('\r') && i + 1 < text.size() && text[i + 1] == Ch('\n')) ++i;
        start = i + 1;
        return true;
    }
    ended = true;
    nul = i < text.size();
    if (start >= i) return false;
    line = text.substr(start, i - start);
    return true;
}

}  // namespace

bool TLineSplitter::Next(std::u16string_view& line) {
    return NextLine(text_, start_, ended_, nul_, line);
}

bool TAsciiLineSplitter::Next(std::string_view& line) {
    return NextLine(text_, start_, ended_, nul_, line);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    TLineSplitter splitter(text);
    for (std::u16string_view line; splitter.Next(line);) lines.push_back(line);
    return lines;
}

}  // namespace varulo
