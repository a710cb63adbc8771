// Splitting a loaded text into lines, in one pass and without copies: the
// lines are views into the text.
#include "common/MyFunc.h"

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\0') break;
        if (c != u'\r' && c != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < i) lines.push_back(text.substr(start, i - start));
    return lines;
}
