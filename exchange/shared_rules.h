// The rules that the reader, the writer and the builders share: the
// coincidence tolerance, a text's kind, the meaning of a kind number out of
// range and the corners left of a four-corner solid. One place for each, so
// that what the builders keep and what the writer sends cannot drift apart.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/tolerances.h"
#include "exchange/JwwGaibu.h"

namespace varulo::rules {

// Two points closer than kTolerance in both coordinates are one point; a
// radius, flatness or size within it is none.
inline bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) < kTolerance && std::fabs(y1 - y2) < kTolerance;
}

inline bool NearZero(double v) { return std::fabs(v) <= kTolerance; }

inline bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// A ring solid of outer radius r with no ring left to fill.
inline bool ThinRing(double r, double ri) { return ri <= kTolerance || ri >= r - kTolerance; }

// ---- texts ----------------------------------------------------------------------

// A text's code 0..9 names its record keyword; any other code is 0.
inline int32_t ValidTextCode(int32_t no) { return InRange(no, 0, 9) ? no : 0; }


// Kinds 1 to 10 are the drawing's standard kinds, with their own size and
// colour; any other number means the free size.
inline const TJwwMojisyu* StandardTextKind(const TJGdata& d, int32_t cn) {
    return InRange(cn, 1, 10) ? &d.Mojisyu[cn] : nullptr;
}

// The working text kind, base point and font, as a text or a dimension's
// text takes them.
inline void FillTextKind(const TJGdata& d, TJwwEntText& t) {
    t.cc = d.w_Mbs;
    t.cn = d.w_Mjs;
    if (const TJwwMojisyu* kind = StandardTextKind(d, t.cn)) {
        t.mw = kind->mw;
        t.mh = kind->mh;
        t.md = kind->md;
        t.att.Col = kind->mc;
    } else {
        t.mw = d.w_MjsW;
        t.mh = d.w_MjsH;
        t.md = d.w_MjsD;
        t.att.Col = d.w_MjsC;
    }
    t.fo = d.w_Font;
}

// A kind number outside 0..10 asks for the host's current kind, and for its
// current free size too when that kind is the free size.
inline void CurrentKindUnlessValid(const TJGdata& d, int32_t& mjs, double& mw, double& mh,
                                   double& md, int32_t& col) {
    if (InRange(mjs, 0, 10)) return;
    mjs = d.CurMjs;
    if (mjs != 0) return;
    mw = d.CurMjsW;
    mh = d.CurMjsH;
    md = d.CurMjsD;
    col = d.CurMjsC;
}

// ---- four-corner solids -----------------------------------------------------------

struct TCorner {
    double x, y;
};

// The corners that draw a quadrilateral: all four; the three of the
// triangle that is left of it when two coincide (still to be checked as a
// triangle); or none (n == 0) when it has no area left.
struct TQuadCorners {
    int n;
    TCorner at[4];
};

inline TQuadCorners QuadCorners(TCorner p1, TCorner p2, TCorner p3, TCorner p4) {
    const auto same = [](TCorner a, TCorner b) { return Coincide(a.x, a.y, b.x, b.y); };
    if (same(p1, p2)) return {3, {p1, p3, p4}};
    if (same(p1, p3)) return {0, {}};
    if (same(p4, p1)) return {3, {p1, p2, p3}};
    if (same(p3, p2)) return {3, {p1, p2, p4}};
    if (same(p4, p2)) return {0, {}};
    if (same(p4, p3)) return {3, {p1, p2, p3}};
    return {4, {p1, p2, p3, p4}};
}

}  // namespace varulo::rules
