// What every TJGdata filled by the reader satisfies, whatever the file said:
// the order list names each entity of each kind exactly once, in the order of
// its list, every list grows in steps of a thousand, and no number is
// infinite or NaN (the reader reads numbers only through StrToFloatN).
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "harness.h"

namespace fuzz {

inline void RequireFinite(std::initializer_list<double> values, const char* what) {
    for (double v : values) Require(std::isfinite(v), what);
}

template <class T>
void RequireList(const std::vector<T>& list, int32_t count, const char* what) {
    Require(count >= 0 && static_cast<size_t>(count) <= list.size(), what);
    Require(list.size() % 1000 == 0, what);
}

inline void RequireText(const TJwwEntText& t) {
    RequireFinite({t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2}, "a text with a non-finite number");
}

// Kind codes 1..15, in the order of their lists.
inline std::vector<int32_t> KindCounts(const TJGdata& d) {
    return {0,          d.EntLineN, d.EntCircN, d.EntArcN, d.EntTextN, d.EntPntN,
            d.EntMarkN, d.EntDimN,  d.EntBlkN,  d.EntSld2N, d.EntSld3N, d.EntSld4N,
            d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
}

inline void CheckOrderList(const TJGdata& d) {
    const std::vector<int32_t> counts = KindCounts(d);
    int32_t total = 0;
    for (int32_t c : counts) total += c;
    Require(d.EntN == total, "the order list's count is not the sum of the lists' counts");
    RequireList(d.EntNo, d.EntN, "the order list outgrew its storage");
    std::vector<int32_t> next(counts.size(), 0);
    for (int32_t i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        Require(e.yn >= 1 && e.yn <= 15, "an order entry of no kind");
        Require(e.no == next[static_cast<size_t>(e.yn)]++, "an order entry out of its list's order");
    }
    for (size_t k = 1; k < counts.size(); ++k)
        Require(next[k] == counts[k], "an entity missing from the order list");
}

inline void CheckRecords(const TJGdata& d) {
    RequireList(d.EntLine, d.EntLineN, "lines");
    for (int32_t i = 0; i < d.EntLineN; ++i) {
        const TJwwEntLine& e = d.EntLine[static_cast<size_t>(i)];
        RequireFinite({e.x1, e.y1, e.x2, e.y2}, "a line with a non-finite number");
    }
    RequireList(d.EntCirc, d.EntCircN, "circles");
    for (int32_t i = 0; i < d.EntCircN; ++i) {
        const TJwwEntCircle& e = d.EntCirc[static_cast<size_t>(i)];
        RequireFinite({e.cx, e.cy, e.cr}, "a circle with a non-finite number");
    }
    RequireList(d.EntArc, d.EntArcN, "arcs");
    for (int32_t i = 0; i < d.EntArcN; ++i) {
        const TJwwEntArc& e = d.EntArc[static_cast<size_t>(i)];
        RequireFinite({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka}, "an arc with a non-finite number");
    }
    RequireList(d.EntText, d.EntTextN, "texts");
    for (int32_t i = 0; i < d.EntTextN; ++i) RequireText(d.EntText[static_cast<size_t>(i)]);
    RequireList(d.EntPnt, d.EntPntN, "points");
    for (int32_t i = 0; i < d.EntPntN; ++i) {
        const TJwwEntPnt& e = d.EntPnt[static_cast<size_t>(i)];
        RequireFinite({e.px, e.py}, "a point with a non-finite number");
    }
    RequireList(d.EntMark, d.EntMarkN, "marks");
    for (int32_t i = 0; i < d.EntMarkN; ++i) {
        const TJwwEntMark& e = d.EntMark[static_cast<size_t>(i)];
        RequireFinite({e.px, e.py, e.bai, e.ang}, "a mark with a non-finite number");
    }
    RequireList(d.EntDim, d.EntDimN, "dimensions");
    for (int32_t i = 0; i < d.EntDimN; ++i) {
        const TJwwEntDim& e = d.EntDim[static_cast<size_t>(i)];
        RequireFinite({e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2}, "a dimension line with a non-finite number");
        RequireText(e.txt);
    }
    RequireList(d.EntBlk, d.EntBlkN, "blocks");
    for (int32_t i = 0; i < d.EntBlkN; ++i) {
        const TJwwEntBlk& e = d.EntBlk[static_cast<size_t>(i)];
        RequireFinite({e.px, e.py}, "a block with a non-finite number");
    }
    RequireList(d.EntSld2, d.EntSld2N, "two-corner solids");
    for (int32_t i = 0; i < d.EntSld2N; ++i) {
        const TJwwEntSld2& e = d.EntSld2[static_cast<size_t>(i)];
        RequireFinite({e.x1, e.y1, e.x2, e.y2}, "a solid with a non-finite number");
    }
    RequireList(d.EntSld3, d.EntSld3N, "three-corner solids");
    for (int32_t i = 0; i < d.EntSld3N; ++i) {
        const TJwwEntSld3& e = d.EntSld3[static_cast<size_t>(i)];
        RequireFinite({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3}, "a solid with a non-finite number");
    }
    RequireList(d.EntSld4, d.EntSld4N, "four-corner solids");
    for (int32_t i = 0; i < d.EntSld4N; ++i) {
        const TJwwEntSld4& e = d.EntSld4[static_cast<size_t>(i)];
        RequireFinite({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4},
                      "a solid with a non-finite number");
    }
    for (const auto* list : {&d.EntSldC, &d.EntSldE}) {
        const int32_t n = list == &d.EntSldC ? d.EntSldCN : d.EntSldEN;
        RequireList(*list, n, "round solids");
        for (int32_t i = 0; i < n; ++i) {
            const TJwwEntSldC& e = (*list)[static_cast<size_t>(i)];
            RequireFinite({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}, "a round solid with a non-finite number");
        }
    }
    for (const auto* list : {&d.EntSldO, &d.EntSldG}) {
        const int32_t n = list == &d.EntSldO ? d.EntSldON : d.EntSldGN;
        RequireList(*list, n, "ring solids");
        for (int32_t i = 0; i < n; ++i) {
            const TJwwEntSldD& e = (*list)[static_cast<size_t>(i)];
            RequireFinite({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri},
                          "a ring solid with a non-finite number");
        }
    }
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

inline void CheckRead(const TJGdata& d) {
    CheckOrderList(d);
    CheckRecords(d);
    CheckSettings(d);
}

}  // namespace fuzz
