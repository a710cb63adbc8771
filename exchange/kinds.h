// The fifteen record kinds of TJGdata in one table: each kind's code (the
// `yn` of the order list EntNo), its list and count, the keyword of its
// record in the exchange file and the list's name. Every loop over the
// kinds, and every dispatch on a kind code, goes through this table: a
// kind's code, list and count are paired here and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "JwwGaibu.h"

namespace varulo {

// The entity kind codes, in the order of the lists.
enum TEntKind : int32_t {
    kEntLine = 1,
    kEntCirc = 2,
    kEntArc = 3,
    kEntText = 4,
    kEntPnt = 5,
    kEntMark = 6,
    kEntDim = 7,
    kEntBlk = 8,
    kEntSld2 = 9,
    kEntSld3 = 10,
    kEntSld4 = 11,
    kEntSldC = 12,
    kEntSldE = 13,
    kEntSldO = 14,
    kEntSldG = 15,
};

template <class T>
struct TKind {
    using Record = T;
    int32_t code;
    std::vector<T> TJGdata::*list;
    int32_t TJGdata::*count;
    // The record's keyword: "" for a line, which is four numbers; the first
    // of the ten text keywords for a text; "msg", which opens it, for a
    // dimension; the same "sl" for the three plain solids.
    std::u16string_view keyword;
    std::string_view name;  // the list's field name
};

template <class T>
constexpr TKind<T> Kind(int32_t code, std::vector<T> TJGdata::*list, int32_t TJGdata::*count,
                        std::u16string_view keyword, std::string_view name) {
    return TKind<T>{code, list, count, keyword, name};
}

// In the order of the codes: entry k - 1 is kind k.
inline constexpr std::tuple kKinds{
    Kind(kEntLine, &TJGdata::EntLine, &TJGdata::EntLineN, u"", "EntLine"),
    Kind(kEntCirc, &TJGdata::EntCirc, &TJGdata::EntCircN, u"ci", "EntCirc"),
    Kind(kEntArc, &TJGdata::EntArc, &TJGdata::EntArcN, u"ci", "EntArc"),
    Kind(kEntText, &TJGdata::EntText, &TJGdata::EntTextN, u"ch", "EntText"),
    Kind(kEntPnt, &TJGdata::EntPnt, &TJGdata::EntPntN, u"pt", "EntPnt"),
    Kind(kEntMark, &TJGdata::EntMark, &TJGdata::EntMarkN, u"pt", "EntMark"),
    Kind(kEntDim, &TJGdata::EntDim, &TJGdata::EntDimN, u"msg", "EntDim"),
    Kind(kEntBlk, &TJGdata::EntBlk, &TJGdata::EntBlkN, u"BL", "EntBlk"),
    Kind(kEntSld2, &TJGdata::EntSld2, &TJGdata::EntSld2N, u"sl", "EntSld2"),
    Kind(kEntSld3, &TJGdata::EntSld3, &TJGdata::EntSld3N, u"sl", "EntSld3"),
    Kind(kEntSld4, &TJGdata::EntSld4, &TJGdata::EntSld4N, u"sl", "EntSld4"),
    Kind(kEntSldC, &TJGdata::EntSldC, &TJGdata::EntSldCN, u"sc", "EntSldC"),
    Kind(kEntSldE, &TJGdata::EntSldE, &TJGdata::EntSldEN, u"se", "EntSldE"),
    Kind(kEntSldO, &TJGdata::EntSldO, &TJGdata::EntSldON, u"so", "EntSldO"),
    Kind(kEntSldG, &TJGdata::EntSldG, &TJGdata::EntSldGN, u"sg", "EntSldG"),
};
inline constexpr int32_t kKindCount = static_cast<int32_t>(std::tuple_size_v<decltype(kKinds)>);

// The entry of kind `code`, known at compile time.
template <int32_t code>
constexpr const auto& KindOf() {
    static_assert(code >= 1 && code <= kKindCount);
    return std::get<code - 1>(kKinds);
}

// Calls f(kind) for every kind, in the order of the codes.
template <class F>
constexpr void ForEachKind(F&& f) {
    std::apply([&](const auto&... kind) { (f(kind), ...); }, kKinds);
}

static_assert([] {
    int32_t next = 1;
    bool inOrder = true;
    ForEachKind([&](const auto& kind) { inOrder = inOrder && kind.code == next++; });
    return inOrder;
}(), "entry k - 1 of kKinds is kind k");

// Calls f(kind) for the kind of `code`; false when no kind has it.
template <class F>
constexpr bool VisitKind(int32_t code, F&& f) {
    bool found = false;
    ForEachKind([&](const auto& kind) {
        if (kind.code != code) return;
        found = true;
        f(kind);
    });
    return found;
}

// Whether entry `no` of the kind's list is there: the counts and the lists
// are public fields and may disagree.
template <class D, class T>
bool Holds(D& d, const TKind<T>& kind, int32_t no) {
    return no >= 0 && no < d.*kind.count && static_cast<size_t>(no) < (d.*kind.list).size();
}

// The record of kind `code` that the order entry e names, of a TJGdata `d`
// or a const one; nullptr when e is of another kind or names no record
// that is there.
template <int32_t code, class D>
auto* RecordAt(D& d, const TJwwEntNo& e) {
    constexpr const auto& kind = KindOf<code>();
    using Record = typename std::remove_reference_t<decltype(kind)>::Record;
    using Pointer = std::conditional_t<std::is_const_v<D>, const Record*, Record*>;
    if (e.yn != code || !Holds(d, kind, e.no)) return Pointer{nullptr};
    return &(d.*kind.list)[static_cast<size_t>(e.no)];
}

// Calls f(kind, record) for the record that the order entry e names, of a
// TJGdata `d` or a const one; false when e names no record that is there
// (a code of no kind, or an index past its count or its list).
template <class D, class F>
bool VisitEntity(D& d, const TJwwEntNo& e, F&& f) {
    bool visited = false;
    VisitKind(e.yn, [&](const auto& kind) {
        if (!Holds(d, kind, e.no)) return;
        visited = true;
        f(kind, (d.*kind.list)[static_cast<size_t>(e.no)]);
    });
    return visited;
}

// Whether the order entry e names a record that is there.
template <class D>
bool NamesRecord(D& d, const TJwwEntNo& e) {
    return VisitEntity(d, e, [](const auto&, const auto&) {});
}

// Appends a record of kind `code` to its list, as TJGdata::AppendEnt does.
template <int32_t code>
auto& AppendOf(TJGdata& d) {
    constexpr const auto& kind = KindOf<code>();
    return d.AppendEnt(code, d.*kind.list, d.*kind.count);
}

}  // namespace varulo
