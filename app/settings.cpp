// The settings file: 27 lines beside the executable, one value each.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "common/MyFunc.h"
#include "platform/system.h"

namespace {

// One line of the file: an integer field or a real field, and its default.
struct DatLine {
    int32_t TForm1::*whole;
    double TForm1::*real;
    int32_t byDefault;
};

constexpr DatLine Whole(int32_t TForm1::*field, int32_t byDefault) {
    return {field, nullptr, byDefault};
}
constexpr DatLine Real(double TForm1::*field) { return {nullptr, field, 0}; }

// In file order.
constexpr DatLine kDatLines[] = {
    Whole(&TForm1::left, 50), Whole(&TForm1::top, 50), Whole(&TForm1::rm, 1),
    Real(&TForm1::r01), Real(&TForm1::r02), Real(&TForm1::r03), Real(&TForm1::r04),
    Real(&TForm1::r05), Real(&TForm1::r06), Real(&TForm1::r07), Real(&TForm1::r08),
    Real(&TForm1::r09), Real(&TForm1::r10), Real(&TForm1::r11), Real(&TForm1::r12),
    Real(&TForm1::r13), Real(&TForm1::r14), Real(&TForm1::r15), Real(&TForm1::r16),
    Real(&TForm1::r17), Real(&TForm1::r18), Real(&TForm1::r19), Real(&TForm1::r20),
    Whole(&TForm1::cb1, 0), Whole(&TForm1::cb2, 0), Whole(&TForm1::cb3, 0),
    Whole(&TForm1::sep, 72)};

void SetDefault(TForm1& form, const DatLine& line) {
    if (line.whole)
        form.*line.whole = line.byDefault;
    else
        form.*line.real = 0;
}

void Apply(TForm1& form, const DatLine& line, std::u16string_view text) {
    if (line.whole)
        form.*line.whole = StrToIntN(text);
    else
        form.*line.real = StrToFloatN(text);
}

std::u16string Format(const TForm1& form, const DatLine& line) {
    return line.whole ? IntToStrN(form.*line.whole) : FloatToStrN(form.*line.real);
}

}  // namespace

void TForm1::OpenDatFile() {
    for (const DatLine& line : kDatLines) SetDefault(*this, line);
    if (!FileThere(DatFile)) return;
    const auto loaded = platform::LoadTextFile(DatFile);
    if (!loaded) return;
    const std::vector<std::u16string_view> lines = SplitLines(loaded->text);
    const size_t n = std::min(lines.size(), std::size(kDatLines));
    for (size_t i = 0; i < n; ++i) Apply(*this, kDatLines[i], lines[i]);
    if (sep < 3 || sep > 10000) sep = 72;
}

void TForm1::SaveDatFile() {
    // Where the user left the window, not where it was first placed.
    left = Left();
    top = Top();
    std::vector<std::u16string> lines;
    lines.reserve(std::size(kDatLines));
    for (const DatLine& line : kDatLines) lines.push_back(Format(*this, line));
    if (platform::SaveTextFile(DatFile, lines, platform::TextEncoding::Utf8)) return;
    // No half-written settings: the next run starts from the defaults.
    if (FileThere(DatFile)) FileKill(DatFile);
}
