// The floor of the circle case: a lean program that does the circle job of
// varulo-batch and nothing else, with the same number pieces, and writes the
// same bytes. The whole file is read into one buffer, its lines are found
// with memchr, each "ci x y r" record gets the distance added to its radius,
// and the output is written at once. No exchange layer, no list of records,
// no settings, no safe replacement of the file.
//
//     floor_circles IN OUT [DISTANCE]
//
// The input is what bench/gen_circles.py writes: circle records and no
// attribute records, so that the host's current attributes are the
// defaults, which the four lines of the head write.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/MyFunc.h"
#include "common/decimal.h"

using varulo::FloatToChars;

namespace {

constexpr double kTolerance = 1e-10;
constexpr std::string_view kHead = "lg0\r\nly0\r\nlc1\r\nlt1\r\n";

// The whole file in a block that only the read touches.
std::string_view ReadAll(const char* name, std::unique_ptr<char[]>& block) {
    std::FILE* f = std::fopen(name, "rb");
    if (!f) return {};
    std::fseek(f, 0, SEEK_END);
    const auto size = static_cast<size_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    block.reset(new char[size + 1]);
    const size_t n = std::fread(block.get(), 1, size, f);
    std::fclose(f);
    return {block.get(), n};
}

double Real(std::string_view s) {
    double v = 0;
    return varulo::ReadPlainDecimal(s, v) ? v : StrToFloatN(s);
}

// The three numbers after "ci ", each after one blank; false for any other
// line.
bool CircleFields(std::string_view line, std::string_view f[3]) {
    if (!line.starts_with("ci ")) return false;
    line.remove_prefix(3);
    for (int k = 0; k < 3; ++k) {
        const size_t blank = line.find(' ');
        if ((blank == std::string_view::npos) != (k == 2)) return false;
        f[k] = line.substr(0, blank);
        line.remove_prefix(k == 2 ? line.size() : blank + 1);
    }
    return true;
}

char* Circle(char* o, double x, double y, double r) {
    std::memcpy(o, "ci ", 3);
    o += 3;
    o += FloatToChars(x, o);
    *o++ = ' ';
    o += FloatToChars(y, o);
    *o++ = ' ';
    o += FloatToChars(r, o);
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: floor_circles IN OUT [DISTANCE]\n");
        return 2;
    }
    const double d = argc > 3 ? std::strtod(argv[3], nullptr) : 2.5;
    std::unique_ptr<char[]> block;
    const std::string_view in = ReadAll(argv[1], block);
    // A record of the input has at least ten bytes, one of the output at
    // most 96 with the room that the formatter writes after its last number;
    // only the pages written are touched.
    const std::unique_ptr<char[]> out(new char[kHead.size() + (in.size() / 10 + 1) * 96]);
    char* o = out.get();
    std::memcpy(o, kHead.data(), kHead.size());
    o += kHead.size();
    const char* p = in.data();
    const char* const end = p + in.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* const next = lf ? lf + 1 : end;
        std::string_view line(p, static_cast<size_t>((lf ? lf : end) - p));
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::string_view f[3];
        if (CircleFields(line, f)) {
            const double r = Real(f[2]) + d;
            if (r >= kTolerance) o = Circle(o, Real(f[0]), Real(f[1]), r);
        }
        p = next;
    }
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f) return 1;
    const size_t n = static_cast<size_t>(o - out.get());
    const bool written = std::fwrite(out.get(), 1, n, f) == n;
    return std::fclose(f) == 0 && written ? 0 : 1;
}
