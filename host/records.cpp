// The record and command forms of the exchange file: those that the
// exchange layer's reader takes, and the two that only the writer sends
// ("hq", the answer with nothing in it, and "h#" comments).
#include "host/records.h"

#include <charconv>

#include "common/MyFunc.h"
#include "exchange/record_forms.h"
#include "exchange/tokenizer.h"

using varulo::RecordForm;
using varulo::SplitLines;
using varulo::TRecordForm;
using varulo::TTokenizer;

namespace {

bool IsWriterOnly(std::u16string_view f0) { return f0 == u"hq" || f0.starts_with(u"h#"); }

// A real as the writer writes it ("-1.5", "1E-5"), nothing around it.
bool IsNumber(std::u16string_view field) {
    std::string ascii;
    for (char16_t c : field) {
        if (c > 0x7F) return false;
        ascii.push_back(static_cast<char>(c));
    }
    double v = 0;
    const char* end = ascii.data() + ascii.size();
    const auto r = std::from_chars(ascii.data(), end, v);
    return !ascii.empty() && r.ec == std::errc() && r.ptr == end;
}

bool AllNumbers(const TTokenizer& f) {
    for (int i = 0; i < f.N(); ++i)
        if (!IsNumber(f.F(i))) return false;
    return true;
}

// The reader takes any four fields as a line's ends; the host asks that
// they be numbers.
bool IsKnown(const TTokenizer& f) {
    if (f.N() == 1 && f.F(0).empty()) return true;  // an empty line
    const TRecordForm form = RecordForm(f);
    if (form == TRecordForm::Keyword) return true;
    if (form == TRecordForm::FourFields && AllNumbers(f)) return true;
    return IsWriterOnly(f.F(0));
}

// The 1-based number of the line that holds position `pos`.
int LineAt(std::u16string_view text, size_t pos) {
    int number = 1;
    for (size_t i = 0; i < pos; ++i) {
        const bool crlf = text[i] == u'\r' && i + 1 < pos && text[i + 1] == u'\n';
        if ((text[i] == u'\r' && !crlf) || text[i] == u'\n') ++number;
    }
    return number;
}

}  // namespace

std::optional<TStrangeLine> FirstStrangeLine(std::u16string_view text) {
    TTokenizer fields;
    int number = 0;
    for (std::u16string_view line : SplitLines(text)) {
        ++number;
        fields.Split(line);
        if (!IsKnown(fields)) return TStrangeLine{number, std::u16string(line)};
    }
    // The reader stops at a NUL; whatever follows it would be lost unseen.
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos)
        return TStrangeLine{LineAt(text, nul), u"(a NUL character)"};
    return std::nullopt;
}
