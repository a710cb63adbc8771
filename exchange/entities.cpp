// The entity rules of the reader: each turns one line into one entity with
// the working attributes, except a line inside an open dimension, which only
// becomes the dimension's line.
#include <cmath>

#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "exchange/rules.h"
#include "exchange/shared_rules.h"
#include "exchange/tokenizer.h"

using varulo::TTokenizer;

namespace {

// The attribute bits and the indicated point hold for one entity; an entity
// other than a line also closes the polyline group and the dimension.
void ClearAfterEntity(TJGdata& d) {
    d.w_Attr = 0;
    d.w_IPNo = 0;
    d.w_CrvFl = false;
    d.w_DimFl = false;
}

// A record of kind `code`, with the working attributes.
template <int32_t code>
auto& Append(TJGdata& d) {
    auto& e = varulo::AppendOf<code>(d);
    d.GetWorkAttr(e.att);
    return e;
}

int32_t TextCode(std::u16string_view f0) {
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(varulo::rules::kTextCodes)); ++k)
        if (varulo::rules::kTextCodes[k] == f0) return k;
    return 0;
}

void FillText(const TJGdata& d, const TTokenizer& f, int32_t no, TJwwEntText& t) {
    d.GetWorkAttr(t.att);
    t.no = no;
    varulo::rules::FillTextKind(d, t);
    t.x1 = f.Real(1);
    t.y1 = f.Real(2);
    t.x2 = f.Real(3);
    t.y2 = f.Real(4);
    t.st = f.F(5);
}

// A line of four numbers: F0 is the first of them.
void ReadEnds(const TTokenizer& f, TJwwEntLine& l) {
    l.x1 = f.Real(0);
    l.y1 = f.Real(1);
    l.x2 = f.Real(2);
    l.y2 = f.Real(3);
}

// ---- solids ---------------------------------------------------------------------

struct TPt {
    double x, y;
};

bool Same(TPt a, TPt b) {
    return std::fabs(a.x - b.x) <= varulo::kSameCorner && std::fabs(a.y - b.y) <= varulo::kSameCorner;
}

// The corners that remain once coinciding ones are dropped: their count and
// their indices among P1..P4.
struct TCorners {
    int n;
    int at[4];
};

TCorners PickOfThree(const TPt p[]) {
    if (Same(p[0], p[1])) return {2, {0, 2}};
    if (Same(p[1], p[2])) return {2, {0, 1}};
    return {3, {0, 1, 2}};
}

TCorners PickOfFour(const TPt p[]) {
    if (Same(p[0], p[1]) && Same(p[0], p[2])) return {2, {0, 3}};
    if (Same(p[1], p[2]) && Same(p[1], p[3])) return {2, {0, 1}};
    if (Same(p[0], p[1]) && Same(p[2], p[3])) return {2, {0, 2}};
    if (Same(p[3], p[0]) || Same(p[3], p[1]) || Same(p[3], p[2])) return {3, {0, 1, 2}};
    if (Same(p[2], p[0]) || Same(p[2], p[1])) return {3, {0, 1, 3}};
    if (Same(p[1], p[0])) return {3, {0, 2, 3}};
    return {4, {0, 1, 2, 3}};
}

TCorners PickCorners(int n, const TPt p[]) {
    if (n == 5) return {2, {0, 1}};
    if (n == 7) return PickOfThree(p);
    return PickOfFour(p);
}

void AddSolid2(TJGdata& d, TPt a, TPt b) {
    TJwwEntSld2& s = Append<varulo::kEntSld2>(d);
    s.Color = d.w_SlCol;
    s.x1 = a.x; s.y1 = a.y; s.x2 = b.x; s.y2 = b.y;
}

void AddSolid3(TJGdata& d, TPt a, TPt b, TPt c) {
    TJwwEntSld3& s = Append<varulo::kEntSld3>(d);
    s.Color = d.w_SlCol;
    s.x1 = a.x; s.y1 = a.y; s.x2 = b.x; s.y2 = b.y; s.x3 = c.x; s.y3 = c.y;
}

void AddSolid4(TJGdata& d, TPt a, TPt b, TPt c, TPt e) {
    TJwwEntSld4& s = Append<varulo::kEntSld4>(d);
    s.Color = d.w_SlCol;
    s.x1 = a.x; s.y1 = a.y; s.x2 = b.x; s.y2 = b.y; s.x3 = c.x; s.y3 = c.y;
    s.x4 = e.x; s.y4 = e.y;
}

template <int32_t code>
auto& AddRoundSolid(TJGdata& d, const TTokenizer& f) {
    auto& s = Append<code>(d);
    s.Color = d.w_SlCol;
    s.cx = f.Real(1);
    s.cy = f.Real(2);
    s.cr = f.Real(3);
    s.he = f.Real(4);
    s.ka = f.Real(5);
    s.sa = f.Real(6);
    s.da = f.Real(7);
    return s;
}

}  // namespace

namespace varulo::rules {

void Circle(TJGdata& d, const TTokenizer& f) {
    TJwwEntCircle& c = Append<varulo::kEntCirc>(d);
    c.cx = f.Real(1);
    c.cy = f.Real(2);
    c.cr = f.Real(3);
    ClearAfterEntity(d);
}

// Stored as read: a flatness of 0 stays 0.
void ArcOrEllipse(TJGdata& d, const TTokenizer& f) {
    TJwwEntArc& a = Append<varulo::kEntArc>(d);
    a.cx = f.Real(1);
    a.cy = f.Real(2);
    a.cr = f.Real(3);
    a.sa = f.Real(4);
    a.ea = f.Real(5);
    a.he = f.Real(6);
    a.ka = f.Real(7);
    ClearAfterEntity(d);
}

// Inside a dimension, "cs" is the dimension's text and completes it with the
// dimension line read before.
void TextOrDim(TJGdata& d, const TTokenizer& f) {
    const std::u16string_view f0 = f.F(0);
    if (d.w_DimFl && f0 == u"cs") {
        TJwwEntDim& m = Append<varulo::kEntDim>(d);
        m.lin = d.EntSunLine;
        m.lin.CrvNo = 0;
        FillText(d, f, 2, m.txt);
    } else {
        TJwwEntText& t = varulo::AppendOf<varulo::kEntText>(d);
        FillText(d, f, TextCode(f0), t);
    }
    ClearAfterEntity(d);
}

void Point(TJGdata& d, const TTokenizer& f) {
    TJwwEntPnt& p = Append<varulo::kEntPnt>(d);
    p.att.Col = d.w_PtCol;
    p.px = f.Real(1);
    p.py = f.Real(2);
    ClearAfterEntity(d);
}

void Mark(TJGdata& d, const TTokenizer& f) {
    TJwwEntMark& m = Append<varulo::kEntMark>(d);
    m.att.Col = d.w_PtCol;
    m.px = f.Real(1);
    m.py = f.Real(2);
    m.bai = f.Real(3);
    m.ang = f.Real(4);
    m.cod = f.Int(5);
    ClearAfterEntity(d);
}

void Block(TJGdata& d, const TTokenizer& f) {
    TJwwEntBlk& b = Append<varulo::kEntBlk>(d);
    b.px = f.Real(1);
    b.py = f.Real(2);
    b.nam = f.F(3);
    ClearAfterEntity(d);
}

// Coinciding corners are dropped, so a solid is stored with the fewest
// corners that draw it.
void Solid(TJGdata& d, const TTokenizer& f) {
    TPt p[4];
    for (int k = 0; k < 4; ++k) p[k] = TPt{f.Real(2 * k + 1), f.Real(2 * k + 2)};
    const TCorners c = PickCorners(f.N(), p);
    if (c.n == 2) AddSolid2(d, p[c.at[0]], p[c.at[1]]);
    if (c.n == 3) AddSolid3(d, p[c.at[0]], p[c.at[1]], p[c.at[2]]);
    if (c.n == 4) AddSolid4(d, p[0], p[1], p[2], p[3]);
    ClearAfterEntity(d);
}

void RoundSolid(TJGdata& d, const TTokenizer& f) {
    using namespace varulo;
    const std::u16string_view f0 = f.F(0);
    if (f0 == KindOf<kEntSldC>().keyword) AddRoundSolid<kEntSldC>(d, f).fl = f.Int(8);
    if (f0 == KindOf<kEntSldE>().keyword) AddRoundSolid<kEntSldE>(d, f).fl = f.Int(8);
    if (f0 == KindOf<kEntSldO>().keyword) AddRoundSolid<kEntSldO>(d, f).ri = f.Real(8);
    if (f0 == KindOf<kEntSldG>().keyword) AddRoundSolid<kEntSldG>(d, f).ri = f.Real(8);
    ClearAfterEntity(d);
}

// Four numbers: a line, or inside a dimension the dimension's line. Either
// way the polyline group and the dimension stay open.
void LineOrDimLine(TJGdata& d, const TTokenizer& f) {
    if (d.w_DimFl) {
        TJwwEntLine& s = d.EntSunLine;
        d.GetWorkAttr(s.att);
        s.CrvNo = 0;
        ReadEnds(f, s);
    } else {
        TJwwEntLine& l = Append<varulo::kEntLine>(d);
        l.CrvNo = d.w_CrvFl ? d.w_CrvNo : 0;
        ReadEnds(f, l);
    }
    d.w_Attr = 0;
    d.w_IPNo = 0;
}

}  // namespace varulo::rules
