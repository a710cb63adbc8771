// Four UTF-16 code units at a time in a 64-bit word, for the scans that
// pass long runs of ordinary text: the text's lines, the fields of a line.
// No branch per unit and no instruction set of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace wordscan {

constexpr uint64_t kLanes = 0x0001000100010001ull;  // 1 in every unit
constexpr uint64_t kHighs = 0x8000800080008000ull;  // the top bit of every unit

// The four units at p as one word.
inline uint64_t Load(const char16_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Nonzero when a unit of w is below n (n <= 0x8000). A borrow only starts at
// a unit that is below n, so the test as a whole is exact.
inline uint64_t AnyBelow(uint64_t w, uint16_t n) { return (w - kLanes * n) & ~w & kHighs; }

// Nonzero when a unit of w equals c.
inline uint64_t AnyEqual(uint64_t w, uint16_t c) { return AnyBelow(w ^ (kLanes * c), 1); }

// The index of the first unit from i on for which `found` holds, or the
// text's size: whole words in which `any` finds nothing are passed at once.
template <class Any, class Found>
size_t Next(std::u16string_view text, size_t i, Any any, Found found) {
    while (i + 4 <= text.size() && !any(Load(text.data() + i))) i += 4;
    while (i < text.size() && !found(text[i])) ++i;
    return i;
}

}  // namespace wordscan
