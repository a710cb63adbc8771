// A small JSON writer.
#include "host/json.h"

#include <cmath>

#include "host/numbers.h"

namespace {

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendEscape(char16_t c, std::string& out) {
    out += "\\u";
    AppendHex(out, c, 4);
}

// The short escapes JSON has; 0 for a unit that has none.
char ShortEscape(char16_t c) {
    switch (c) {
        case u'"': return '"';
        case u'\\': return '\\';
        case u'\b': return 'b';
        case u'\f': return 'f';
        case u'\n': return 'n';
        case u'\r': return 'r';
        case u'\t': return 't';
        default: return 0;
    }
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void TJsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (empty_.empty()) return;
    if (!empty_.back()) out.push_back(',');
    empty_.back() = false;
}

void TJsonWriter::Open(char c) {
    BeforeValue();
    out.push_back(c);
    empty_.push_back(true);
}

void TJsonWriter::Close(char c) {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (empty_.empty() && !wasEmpty) out.push_back('\n');
    out.push_back(c);
}

void TJsonWriter::BeginObject() { Open('{'); }
void TJsonWriter::EndObject() { Close('}'); }
void TJsonWriter::BeginArray() { Open('['); }
void TJsonWriter::EndArray() { Close(']'); }

void TJsonWriter::Key(std::string_view name) {
    BeforeValue();
    if (empty_.size() == 1) out.push_back('\n');
    out.push_back('"');
    out.append(name);
    out += "\":";
    afterKey_ = true;
}

void TJsonWriter::Bool(bool v) {
    BeforeValue();
    out += v ? "true" : "false";
}

void TJsonWriter::Int(int64_t v) {
    BeforeValue();
    AppendInt(out, v);
}

void TJsonWriter::Number(double v) {
    if (!std::isfinite(v)) {
        Null();
        return;
    }
    BeforeValue();
    AppendReal(out, v);
}

void TJsonWriter::String(std::u16string_view s) {
    BeforeValue();
    out.push_back('"');
    for (size_t k = 0; k < s.size(); ++k) {
        const char16_t c = s[k];
        if (const char e = ShortEscape(c)) {
            out.push_back('\\');
            out.push_back(e);
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscape(c, out);
        } else if (IsHigh(c) && k + 1 < s.size() && IsLow(s[k + 1])) {
            AppendUtf8(0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[k + 1] - 0xDC00), out);
            ++k;
        } else if (IsHigh(c) || IsLow(c)) {
            AppendEscape(c, out);
        } else {
            AppendUtf8(c, out);
        }
    }
    out.push_back('"');
}

void TJsonWriter::Null() {
    BeforeValue();
    out += "null";
}
