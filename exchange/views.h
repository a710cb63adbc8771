// The elements of a list of TJGdata that are in use. Every list holds
// spares up to the next multiple of 1000 beside its count; a view spans its
// first `count` elements only, so that a range-for visits just those:
//   for (const TJwwEntLine& l : jg.Lines()) ...
// A view lasts until the list grows (the next record added to it).
#pragma once

static_assert(__cplusplus >= 201703L, "Varulo's exchange layer needs C++17 or later (-std=c++17)");

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace varulo {

template <class T>
class TInUse {
public:
    // The first `count` elements of `list` (a std::vector); a count beyond
    // the list or below 0, which the public count fields allow, is clamped.
    template <class List>
    TInUse(List& list, int32_t count)
        : begin_(list.data()),
          size_(count <= 0 ? 0 : std::min(list.size(), static_cast<size_t>(count))) {}

    T* begin() const { return begin_; }
    T* end() const { return begin_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) const { return begin_[i]; }

private:
    T* begin_;
    size_t size_;
};

}  // namespace varulo
