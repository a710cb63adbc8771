// What every TJGdata filled by the reader satisfies, whatever the file said:
// the order list names each entity of each kind exactly once, in the order of
// its list, every list grows in steps of a thousand, and no number is
// infinite or NaN (the reader reads numbers only through StrToFloatN).
#pragma once

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "harness.h"

namespace fuzz {

// Accepts a range whose elements convert to double, so the same check serves the arrays from
// Numbers and the braced lists of CheckSettings. An empty range passes.
template <class Values>
void RequireFinite(const Values& values, const char* what) {
    for (double v : values) Require(std::isfinite(v), what);
}

// A braced list such as {p.x, p.y} gives a template nothing to deduce its type from, so those
// calls need this overload. The explicit template argument in the body matters: without it the
// call would pick this function again and never end.
inline void RequireFinite(std::initializer_list<double> values, const char* what) {
    RequireFinite<std::initializer_list<double>>(values, what);
}

// The numbers of a record, by value.
template <class... T>
std::array<double, sizeof...(T)> Numbers(T... v) {
    // Brace initialisation refuses narrowing, so passing an integer field here fails to compile
    // instead of being checked as a number.
    return {v...};
}

// The count is the entries in use and the list's size is its storage, so the two normally differ:
// a count of 1200 needs a size of 2000 or a higher multiple of 1000. An unused list with count 0
// and size 0 passes.
template <class T>
void RequireList(const std::vector<T>& list, int32_t count, const char* what) {
    Require(count >= 0 && static_cast<size_t>(count) <= list.size(), what);
    Require(list.size() % 1000 == 0, what);
}

// Kind codes 1..15, in the order of their lists.
inline std::vector<int32_t> KindCounts(const TJGdata& d) {
    // The leading 0 fills index 0, which is no kind, so that a kind code indexes its count
    // directly: 1 for lines, 15 for EntSldG. A reordering here would break CheckOrderList.
    return {0,          d.EntLineN, d.EntCircN, d.EntArcN, d.EntTextN, d.EntPntN,
            d.EntMarkN, d.EntDimN,  d.EntBlkN,  d.EntSld2N, d.EntSld3N, d.EntSld4N,
            d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
}

// Replays the order list with one running index per kind. With two lines and one circle, the
// entries (1,0), (2,0), (1,1) pass, while a list that starts with (1,1) fails because next[1] is
// still 0.
inline void CheckOrderList(const TJGdata& d) {
    const std::vector<int32_t> counts = KindCounts(d);
    int32_t total = 0;
    for (int32_t c : counts) total += c;
    Require(d.EntN == total, "the order list's count is not the sum of the lists' counts");
    // Bounds EntN by the storage before the loop below indexes EntNo with it.
    RequireList(d.EntNo, d.EntN, "the order list outgrew its storage");
    std::vector<int32_t> next(counts.size(), 0);
    for (int32_t i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        // Has to come before the next check, which uses yn as an index into the 16 entries of
        // next.
        Require(e.yn >= 1 && e.yn <= 15, "an order entry of no kind");
        // The comparison uses the index before the increment, so a repeated or skipped number
        // fails at once.
        Require(e.no == next[static_cast<size_t>(e.yn)]++,
                "an order entry out of its list's order");
    }
    for (size_t k = 1; k < counts.size(); ++k)
        Require(next[k] == counts[k], "an entity missing from the order list");
}

// Every record of a list in use, through a function that names its numbers.
template <class T, class Fields>
void RequireRecords(const std::vector<T>& list, int32_t count, const char* what,
                    Fields numbers) {
    // Checks the count first, since the loop relies on it to stay inside the list. Entries beyond
    // the count are spare storage and are not looked at.
    RequireList(list, count, what);
    for (int32_t i = 0; i < count; ++i)
        RequireFinite(numbers(list[static_cast<size_t>(i)]), what);
}

inline void CheckRecords(const TJGdata& d) {
    RequireRecords(d.EntLine, d.EntLineN, "a line", [](const TJwwEntLine& e) {
        return Numbers(e.x1, e.y1, e.x2, e.y2);
    });
    RequireRecords(d.EntCirc, d.EntCircN, "a circle", [](const TJwwEntCircle& e) {
        return Numbers(e.cx, e.cy, e.cr);
    });
    RequireRecords(d.EntArc, d.EntArcN, "an arc", [](const TJwwEntArc& e) {
        return Numbers(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
    });
    RequireRecords(d.EntText, d.EntTextN, "a text", [](const TJwwEntText& t) {
        return Numbers(t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2);
    });
    RequireRecords(d.EntPnt, d.EntPntN, "a point", [](const TJwwEntPnt& e) {
        return Numbers(e.px, e.py);
    });
    RequireRecords(d.EntMark, d.EntMarkN, "a mark", [](const TJwwEntMark& e) {
        return Numbers(e.px, e.py, e.bai, e.ang);
    });
    // A dimension carries a line and a text of its own, so the numbers of both are checked here,
    // eleven in all.
    RequireRecords(d.EntDim, d.EntDimN, "a dimension", [](const TJwwEntDim& e) {
        const TJwwEntText& t = e.txt;
        return Numbers(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, t.mw, t.mh, t.md, t.x1, t.y1,
                       t.x2, t.y2);
    });
    RequireRecords(d.EntBlk, d.EntBlkN, "a block", [](const TJwwEntBlk& e) {
        return Numbers(e.px, e.py);
    });
    RequireRecords(d.EntSld2, d.EntSld2N, "a solid", [](const TJwwEntSld2& e) {
        return Numbers(e.x1, e.y1, e.x2, e.y2);
    });
    RequireRecords(d.EntSld3, d.EntSld3N, "a solid", [](const TJwwEntSld3& e) {
        return Numbers(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
    });
    RequireRecords(d.EntSld4, d.EntSld4N, "a solid", [](const TJwwEntSld4& e) {
        return Numbers(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
    });
    // One function serves both the EntSldC and the EntSldE lists; the ring solids below need
    // another because they also have ri.
    auto round = [](const TJwwEntSldC& e) {
        return Numbers(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
    };
    RequireRecords(d.EntSldC, d.EntSldCN, "a round solid", round);
    RequireRecords(d.EntSldE, d.EntSldEN, "a round solid", round);
    auto ring = [](const TJwwEntSldD& e) {
        return Numbers(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
    };
    RequireRecords(d.EntSldO, d.EntSldON, "a ring solid", ring);
    RequireRecords(d.EntSldG, d.EntSldGN, "a ring solid", ring);
}

inline void CheckSettings(const TJGdata& d) {
    RequireFinite({d.Jikukaku, d.ZumenXsize, d.ZumenYsize, d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2,
                   d.CurMjsW, d.CurMjsH, d.CurMjsD, d.w_MjsW, d.w_MjsH, d.w_MjsD},
                  "a setting with a non-finite number");
    for (double s : d.LGrpScale) RequireFinite({s}, "a layer-group scale that is not finite");
    for (const TJwwMojisyu& m : d.Mojisyu) RequireFinite({m.mw, m.mh, m.md}, "a text kind's size");
    for (const TJwwIndPoint& p : d.IPoints) RequireFinite({p.x, p.y}, "an indicated point");
    Require(d.CurLGrp >= 0 && d.CurLGrp <= 15 && d.w_LGrp >= 0 && d.w_LGrp <= 15,
            "a layer group outside 0..15");
    Require(d.CurLay >= 0 && d.CurLay <= 15 && d.w_Lay >= 0 && d.w_Lay <= 15,
            "a layer outside 0..15");
    Require(d.w_Mbs >= 0 && d.w_Mbs <= 8, "a text base point outside 0..8");
}

// The order check shows that each entry's number is below its kind's count, and the record check
// that this count fits the list's storage; together they show that every order entry leads to a
// stored record.
inline void CheckRead(const TJGdata& d) {
    CheckOrderList(d);
    CheckRecords(d);
    CheckSettings(d);
}

}  // namespace fuzz
