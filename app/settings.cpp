// The settings file: 27 lines beside the executable, one value each.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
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

void Apply(TForm1& form, const TDatLine& line, std::u16string_view text) {
    if (line.whole)
        form.*line.whole = StrToIntN(text);
    else
        form.*line.real = StrToFloatN(text);
}

std::u16string Format(const TForm1& form, const TDatLine& line) {
    return line.whole ? IntToStrN(form.*line.whole) : FloatToStrN(form.*line.real);
}

}  // namespace

// The settings file is the user's: it is never written over when it could
// not be read (the distances in it would be lost for the defaults), nor
// when it is read-only (the user pinned it), and a failed save leaves the
// previous one whole, since the save replaces it whole or not at all.
void TForm1::OpenDatFile() {
    for (const TDatLine& line : kDatLines) SetDefault(*this, line);
    DatKept = false;
    DatTail.clear();
    const platform::FileProbe probe = platform::ProbeFile(DatFile);
    if (probe.kind == platform::FileKind::Missing) return;
    platform::FileError why = probe.why;
    std::optional<platform::LoadedText> loaded;
    if (probe.kind == platform::FileKind::Regular) loaded = platform::LoadTextFile(DatFile, &why);
    DatKept = !loaded || !probe.writable;
    if (!loaded) {
        platform::ShowMessage(*this, u"The settings file " + DatFile + u" cannot be read (" + why +
                                         u"): this run uses the defaults and leaves the file as "
                                         u"it is.");
        return;
    }
    const std::vector<std::u16string_view> lines = SplitLines(loaded->text);
    const size_t n = std::min(lines.size(), std::size(kDatLines));
    for (size_t i = 0; i < n; ++i) Apply(*this, kDatLines[i], lines[i]);
    DatTail.assign(lines.begin() + static_cast<std::ptrdiff_t>(n), lines.end());
    if (sep < 3 || sep > 10000) sep = 72;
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
    platform::FileError why;
    if (platform::SaveTextFile(DatFile, lines, platform::TextEncoding::Utf8,
                               platform::SaveMode::WholeOnly, &why))
        return;
    platform::ShowMessage(*this, u"The settings could not be saved in " + DatFile + u" (" + why +
                                     u"): the settings file is as it was before this run.");
}
