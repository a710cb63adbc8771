// The settings file: 27 lines beside the executable, one value each.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/typed_number.h"
#include "common/MyFunc.h"
#include "platform/system.h"

namespace {

// One line of the file: an integer field or a real field, and its default.
struct TDatLine {
    int32_t TForm1::*whole;
    double TForm1::*real;
    int32_t byDefault;
};

constexpr TDatLine Whole(int32_t TForm1::*field, int32_t byDefault) {
    return {field, nullptr, byDefault};
}
constexpr TDatLine Real(double TForm1::*field) { return {nullptr, field, 0}; }

// In file order.
constexpr TDatLine kDatLines[] = {
    Whole(&TForm1::left, 50), Whole(&TForm1::top, 50), Whole(&TForm1::rm, 1),
    Real(&TForm1::r01), Real(&TForm1::r02), Real(&TForm1::r03), Real(&TForm1::r04),
    Real(&TForm1::r05), Real(&TForm1::r06), Real(&TForm1::r07), Real(&TForm1::r08),
    Real(&TForm1::r09), Real(&TForm1::r10), Real(&TForm1::r11), Real(&TForm1::r12),
    Real(&TForm1::r13), Real(&TForm1::r14), Real(&TForm1::r15), Real(&TForm1::r16),
    Real(&TForm1::r17), Real(&TForm1::r18), Real(&TForm1::r19), Real(&TForm1::r20),
    Whole(&TForm1::cb1, 0), Whole(&TForm1::cb2, 0), Whole(&TForm1::cb3, 0),
    Whole(&TForm1::sep, 72)};

void SetDefault(TForm1& form, const TDatLine& line) {
    if (line.whole)
        form.*line.whole = line.byDefault;
    else
        form.*line.real = 0;
}

// A line is read as a number typed into the window is; one that is still
// no number leaves its field at the default. False for that line.
bool Apply(TForm1& form, const TDatLine& line, std::u16string_view text) {
    if (line.whole) {
        const std::optional<int32_t> v = TypedInt(text);
        if (v) form.*line.whole = *v;
        return v.has_value();
    }
    const std::optional<double> v = TypedReal(text);
    if (v) form.*line.real = *v;
    return v.has_value();
}

// The lines as the user wrote them: broken at CR LF, a lone CR or a lone
// LF, a break at the very end adding no empty line. A NUL is a character
// like any other here (SplitLines would end the text at it, and with it
// every line after): it makes its own line no number, nothing more.
std::vector<std::u16string_view> DatLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of(u"\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + (text.substr(end, 2) == u"\r\n" ? 2 : 1);
    }
    return lines;
}

// "4" or "2、5、26": the numbers of the lines, counted from 1.
std::u16string LineNumbers(const std::vector<int32_t>& numbers) {
    std::u16string text;
    for (const int32_t n : numbers) {
        if (!text.empty()) text += u"、";
        text += IntToStrN(n);
    }
    return text;
}

std::u16string Format(const TForm1& form, const TDatLine& line) {
    return line.whole ? IntToStrN(form.*line.whole) : FloatToStrN(form.*line.real);
}

}  // namespace

// The settings file is the user's: it is never written over when it could
// not be read, nor when a line of it is no number (the distances in it
// would be lost for the defaults), nor when it is read-only (the user
// pinned it), and a failed save leaves the previous one whole, since the
// save replaces it whole or not at all.
void TForm1::OpenDatFile() {
    for (const TDatLine& line : kDatLines) SetDefault(*this, line);
    DatKept = false;
    DatTail.clear();
    const varulo::platform::FileProbe probe = varulo::platform::ProbeFile(DatFile);
    if (probe.kind == varulo::platform::FileKind::Missing) return;
    varulo::platform::FileError why = probe.why;
    std::optional<varulo::platform::LoadedText> loaded;
    if (probe.kind == varulo::platform::FileKind::Regular) loaded = varulo::platform::LoadTextFile(DatFile, &why);
    DatKept = !loaded || !probe.writable;
    if (!loaded) {
        varulo::platform::ShowMessage(*this, u"設定ファイル " + DatFile + u" を読めません（" + why +
                                         u"）。\n今回は初期値で動きます。設定ファイルは書き換えず、"
                                         u"そのまま残します。");
        return;
    }
    const std::vector<std::u16string_view> lines = DatLines(loaded->text);
    const size_t n = std::min(lines.size(), std::size(kDatLines));
    std::vector<int32_t> unread;
    for (size_t i = 0; i < n; ++i)
        if (!Apply(*this, kDatLines[i], lines[i])) unread.push_back(static_cast<int32_t>(i + 1));
    DatTail.assign(lines.begin() + static_cast<std::ptrdiff_t>(n), lines.end());
    if (sep < 3 || sep > 10000) sep = 72;
    if (unread.empty()) return;
    DatKept = true;
    varulo::platform::ShowMessage(*this, u"設定ファイル " + DatFile + u" の " + LineNumbers(unread) +
                                     u" 行目を数値として読めません。\nその行の項目だけ初期値を"
                                     u"使います。設定ファイルは書き換えず、そのまま残します。");
}

void TForm1::SaveDatFile() {
    if (DatKept) return;
    // Where the user left the window, not where it was first placed.
    left = Left();
    top = Top();
    std::vector<std::u16string> lines;
    lines.reserve(std::size(kDatLines) + DatTail.size());
    for (const TDatLine& line : kDatLines) lines.push_back(Format(*this, line));
    lines.insert(lines.end(), DatTail.begin(), DatTail.end());
    varulo::platform::FileError why;
    if (varulo::platform::SaveTextFile(DatFile, lines, varulo::platform::TextEncoding::Utf8,
                               varulo::platform::SaveMode::WholeOnly, &why))
        return;
    varulo::platform::ShowMessage(*this, u"設定を " + DatFile + u" に保存できませんでした（" + why +
                                     u"）。\n設定ファイルは今回の起動前のままです。");
}
