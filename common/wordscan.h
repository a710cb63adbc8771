// Four UTF-16 code units, or eight ASCII bytes, at a time in a 64-bit word,
// for the scans that pass long runs of ordinary text: the text's lines, the
// fields of a line. No branch per unit and no instruction set of its own.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace varulo::wordscan {

constexpr uint64_t kLanes = 0x0001000100010001ull;  // 1 in every unit
constexpr uint64_t kHighs = 0x8000800080008000ull;  // the top bit of every unit
constexpr uint64_t kByteLanes = 0x0101010101010101ull;
constexpr uint64_t kByteHighs = 0x8080808080808080ull;

// The units at p as one word.
template <class Ch>
inline uint64_t Load(const Ch* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Nonzero when a unit of w is below n (n <= 0x8000). A borrow only starts at
// a unit that is below n, so the test as a whole is exact.
inline uint64_t AnyBelow(uint64_t w, uint16_t n) { return (w - kLanes * n) & ~w & kHighs; }

// Nonzero when a unit of w equals c.
inline uint64_t AnyEqual(uint64_t w, uint16_t c) { return AnyBelow(w ^ (kLanes * c), 1); }

// The same for eight bytes of ASCII (every byte below 0x80, n <= 0x80).
inline uint64_t AnyByteBelow(uint64_t w, uint8_t n) {
    return (w - kByteLanes * n) & ~w & kByteHighs;
}
inline uint64_t AnyByteEqual(uint64_t w, uint8_t c) { return AnyByteBelow(w ^ (kByteLanes * c), 1); }

// The index of the first unit from i on for which `found` holds, or the
// text's size: whole words in which `any` finds nothing are passed at once.
// `any` marks the top bit of each unit of the word for which `found` holds,
// exactly for the lowest such unit (the tests above are exact there: a false
// mark only ever follows a true one), so the first mark is the unit sought.
template <class Ch, class Any, class Found>
size_t Next(std::basic_string_view<Ch> text, size_t i, Any any, Found found) {
    constexpr size_t kStep = sizeof(uint64_t) / sizeof(Ch);
    for (; i + kStep <= text.size(); i += kStep)
        if (const uint64_t marks = any(Load(text.data() + i)))
            return i + static_cast<size_t>(std::countr_zero(marks)) / (8 * sizeof(Ch));
    while (i < text.size() && !found(text[i])) ++i;
    return i;
}

}  // namespace varulo::wordscan
