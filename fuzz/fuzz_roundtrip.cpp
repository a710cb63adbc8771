// Read, replay, read the output, replay again (twice): the outputs draw the same
// entities in the same order, each with the same layer group, layer, colour
// (and fill colour, for a solid), line type, width, base point, point colour
// and attribute bits in force.
// Byte identity is not the promise: the attribute commands before an entity
// that the writer drops as degenerate stay in an output, and the host's
// current layer group and layer, which the replay restores last, are the
// first such records of the file read, which the replay changes. No output
// holds a number the host cannot read, or a line break inside a line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange_checks.h"
#include "harness.h"

namespace {

std::string Replay(const std::u16string& file) {
    TJGdata d;
    d.OpenTempFile(file);
    fuzz::CheckRead(d);
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    return d.TempFileBytes();
}

// The output's own lines: CR LF after every line, no other CR, LF or NUL,
// and no spelling of an infinity or a NaN in a number.
void CheckOutput(std::string_view out) {
    if (out.substr(0, 3) == "\xEF\xBB\xBF") out.remove_prefix(3);
    fuzz::Require(out.size() >= 2 && out.substr(out.size() - 2) == "\r\n",
                  "the output does not end with CR LF");
    for (size_t k = 0; k < out.size(); ++k) {
        const char c = out[k];
        if (c == '\n') fuzz::Require(k > 0 && out[k - 1] == '\r', "a lone LF in the output");
        if (c == '\r')
            fuzz::Require(k + 1 < out.size() && out[k + 1] == '\n', "a lone CR in the output");
        fuzz::Require(c != '\0', "a NUL in the output");
    }
}

// The form FloatToStrN and IntToStrN write: "-", digits, an optional
// fraction, an optional exponent "E-5".
bool IsNumberText(std::string_view t) {
    size_t k = 0;
    auto digits = [&] {
        const size_t from = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
        return k > from;
    };
    if (k < t.size() && t[k] == '-') ++k;
    if (!digits()) return false;
    if (k < t.size() && t[k] == '.' && (++k, !digits())) return false;
    if (k < t.size() && t[k] == 'E') {
        ++k;
        if (k < t.size() && t[k] == '-') ++k;
        if (!digits()) return false;
    }
    return k == t.size();
}

// Every command of a replay but the texts (which follow a double quote)
// carries only numbers after its keyword.
void CheckNumbers(std::string_view out) {
    if (out.substr(0, 3) == "\xEF\xBB\xBF") out.remove_prefix(3);
    for (size_t start = 0; start < out.size();) {
        const size_t end = out.find("\r\n", start);
        const std::string_view line = out.substr(start, end - start);
        start = end + 2;
        if (line.find('"') != std::string_view::npos) continue;
        for (size_t from = line.find(' '); from != std::string_view::npos;) {
            const size_t to = line.find(' ', from + 1);
            const std::string_view token = line.substr(from + 1, to - from - 1);
            fuzz::Require(IsNumberText(token), "a number the host cannot read", line);
            from = to;
        }
    }
}

// The attribute commands, which set the host's state for what follows, in
// slots; the font command before the text kind, whose keyword it begins with.
// "lc10" with a value also sets the fill colour, a slot of its own, which
// only the solids of colour 10 take.
enum TSlot { kLGrp, kLay, kCol, kLtp, kWid, kFont, kKind, kBase, kPCol, kBits, kKeys,
             kFill = kKeys, kSlots };
constexpr std::string_view kAttributeKeys[kKeys] = {"lg", "ly", "lc",  "lt", "lw",
                                                    "cn\"$", "cn", "cc", "pn", "z"};

constexpr unsigned Mask(std::initializer_list<TSlot> slots) {
    unsigned m = 0;
    for (TSlot s : slots) m |= 1u << s;
    return m;
}

// The attributes that an entity command takes from the state. The text kind
// and the font are left out: a kind out of range and the font "<>" go out
// as the host's current one, which is the first such record of the file
// read, and the replay writes the entities' own first.
constexpr unsigned kCurve = Mask({kLGrp, kLay, kCol, kLtp, kWid, kBits});
constexpr unsigned kText = Mask({kLGrp, kLay, kBase, kBits});
constexpr unsigned kPoint = Mask({kLGrp, kLay, kPCol, kWid, kBits});
// Only the two-corner solids and the elliptic ones ("se") take a line width.
constexpr unsigned kSolid = Mask({kLGrp, kLay, kCol, kFill, kBits});
constexpr unsigned kWideSolid = kSolid | Mask({kWid});

struct TEntityKey {
    std::string_view key;
    unsigned uses;
};
constexpr TEntityKey kEntityKeys[] = {
    {"ci", kCurve}, {"pt", kPoint}, {"sl", kSolid}, {"sc", kSolid}, {"se", kWideSolid},
    {"so", kSolid}, {"sg", kSolid}, {"ch", kText},  {"cv", kText},  {"cs", kText},
    {"cr", kText},  {"co", kText},  {"cp", kText},  {"ct", kText},  {"ck", kText},
    {"cz", kText},  {"c2", kText}};

int AttributeSlot(std::string_view line) {
    for (int k = 0; k < kKeys; ++k)
        if (line.substr(0, kAttributeKeys[k].size()) == kAttributeKeys[k]) return k;
    return -1;
}

// A line of four bare numbers is a line; "pl", "#", "msg", "bz" take nothing.
unsigned Uses(std::string_view line) {
    const std::string_view key = line.substr(0, line.find(' '));
    if (key == "sl" && std::count(line.begin(), line.end(), ' ') == 4) return kWideSolid;
    for (const TEntityKey& e : kEntityKeys)
        if (e.key == key) return e.uses;
    const char c = line.empty() ? ' ' : line[0];
    return (c >= '0' && c <= '9') || c == '-' ? kCurve : 0;
}

// What the host draws, in order, each command with the attributes in force
// for it that it uses: the host's view of the file, whatever commands the
// writer's memory left out, and whatever attribute commands stand with no
// entity after them.
std::string Drawn(std::string_view out) {
    std::string drawn;
    std::vector<std::string> state(kSlots);
    // The fill colour before any "lc10" with a value, as the reader starts;
    // the writer counts on it (a colour command clears the fill's flag).
    state[kFill] = " 0";
    // A dimension's bits go out before "msg", where the reader gives them to
    // the dimension's line, not to the dimension the replay sends them for:
    // inside a dimension they are not compared.
    bool inDimension = false;
    if (out.substr(0, 3) == "\xEF\xBB\xBF") out.remove_prefix(3);
    for (size_t start = 0; start < out.size();) {
        const size_t end = out.find("\r\n", start);
        const std::string_view line = out.substr(start, end - start);
        start = end + 2;
        if (line == "msg") inDimension = true;
        const int slot = AttributeSlot(line);
        if (slot == kBits) {
            // The bits add up, each once, for the next entity.
            if (state[kBits].empty()) state[kBits] = "z-----";
            const size_t bit = line.size() == 2 ? static_cast<size_t>(line[1] - '0') : 0;
            state[kBits][bit >= 1 && bit <= 5 ? bit : 0] = '+';
        } else if (slot == kCol) {
            const size_t blank = line.find(' ');
            state[kCol] = line.substr(0, blank);
            if (blank != std::string_view::npos) state[kFill] = line.substr(blank);
        } else if (slot >= 0) {
            state[slot] = line;
        } else {
            unsigned uses = Uses(line);
            if (state[kCol] != "lc10") uses &= ~(1u << kFill);  // the fill of colour 10 only
            if (inDimension) uses &= ~(1u << kBits);
            if (line.substr(0, 3) == "cs ") inDimension = false;
            for (int k = 0; k < kSlots; ++k)
                if (uses & (1u << k)) drawn.append(state[k]).push_back('|');
            drawn.append(line).append("\r\n");
            if (uses || inDimension) state[kBits].clear();
        }
    }
    return drawn;
}

std::string ReplayBytes(const std::u16string& file, std::string_view bytes) {
    fuzz::WriteScratch(file, bytes);
    const std::string out = Replay(file);
    CheckOutput(out);
    CheckNumbers(out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::u16string file = fuzz::ScratchFile("JWC_TEMP.TXT");
    // The first replay writes every number to 15 digits, so two points that
    // differ beyond the 15th digit can coincide when read back and the entity
    // is then dropped as degenerate. From the first output on, the numbers
    // read are the numbers written: a replay of what a replay wrote must draw
    // the same again.
    const std::string first = ReplayBytes(file, fuzz::AsBytes(data, size));
    const std::string second = ReplayBytes(file, first);
    const std::string third = ReplayBytes(file, second);
    if (Drawn(third) != Drawn(second))
        fuzz::Finding("the replay of the replay draws otherwise", third);
    return 0;
}
