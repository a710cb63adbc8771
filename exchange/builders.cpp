// The list builders: setters of the working attributes and adders that
// append one entity to its list and to the order list. Nothing here writes
// a command; a replay sends the lists.
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "exchange/shared_rules.h"

namespace {

using varulo::kTolerance;
using varulo::rules::Coincide;
using varulo::rules::InRange;
using varulo::rules::NearZero;
using varulo::rules::ThinRing;

// The circle or ellipse of a round solid (kinds 12 to 15).
template <class T>
void FillRound(T& e, double ax, double ay, double ar, double ah, double aka, double asa,
               double ada) {
    // Works for both record types of the round solids because they share these field names. The
    // field that differs, fl or ri, is left to the calling adder.
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
}

// The adder with an attribute record: the plain adder decides, and the
// record it added, if any, takes the caller's attributes.
template <class T, class Add>
void AddWithAttr(const TJwwEntAttr& at, std::vector<T>& list, const int32_t& count, Add add) {
    // count refers to the list's own counter member, so it must be copied before add() runs. With
    // 4 records, an accepted entity makes it 5 and record 4 takes the attributes. A rejected one
    // leaves it at 4, and the last record, which belongs to an earlier call, stays untouched.
    const int32_t before = count;
    add();
    if (count > before) list[static_cast<size_t>(count) - 1].att = at;
}

}  // namespace

// ---- setters --------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

// Stores into the member that S_Lay compares with and leaves w_FlgLay alone, so a later S_Lay with
// the same number writes only if that flag is set.
void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

// Mode 1 maps the number first, so w_Col and aCol both follow the mapped colour; with another mode
// the number is kept as given. A_Mjs and A_PCol write aCol too, so it holds the result of
// whichever ran last.
void TJGdata::A_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = MapCol(col);
    w_Col = col;
    aCol = ColToRGB(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = MapLtp(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
    // The -1 is replaced before the range check, so CurWid is checked as well. A width of 30000 is
    // kept, while 30001 or -2 becomes 0.
    if (wid == -1) wid = CurWid;
    w_Wid = InRange(wid, 0, 30000) ? wid : 0;
}

// Stores the sizes and the colour for every mjs, where S_Mjs remembers them only for mjs 0. The
// colour is mapped before CurrentKindUnlessValid gets it, and aCol is taken from the value that
// call leaves in col.
void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = MapCol(col);
    varulo::rules::CurrentKindUnlessValid(*this, mjs, mw, mh, md, col);
    w_Mjs = mjs;
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    aCol = ColToRGB(col);
}

void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = InRange(mbs, 0, 8) ? mbs : 0; }

void TJGdata::A_Font(std::u16string_view fnt) {
    // An empty name and "<>" both select CurFont, the same rule as in S_Font.
    w_Font = fnt.empty() || fnt == u"<>" ? std::u16string_view(CurFont) : fnt;
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = MapCol(col);
    w_PtCol = col;
    aCol = ColToRGB(col);
}

// col is already an RGB value, so it is what the caller reads back.
void TJGdata::A_SCol(int32_t col) {
    w_SlCol = InRange(col, 0, 0xFFFFFF) ? col : 0;
    aSCol = w_SlCol;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    // Each component is checked by itself, so one bad value does not spoil the others: 300, 20, 30
    // is stored as the colour of 0, 20, 30.
    w_SlCol = RGBColor(InRange(r, 0, 255) ? r : 0, InRange(g, 0, 255) ? g : 0,
                       InRange(b, 0, 255) ? b : 0);
    aSCol = w_SlCol;
}

// Merges the bits once here so that the stored value is already settled: 24 is kept as 16, and 31
// as 7 + 16 = 23.
void TJGdata::A_Attr(int32_t att) {
    // Bit 16 takes the place of bit 8; bits above 16 mean nothing.
    w_Attr = (att & 7) | ((att & 8) && !(att & 16) ? 8 : 0) | (att & 16);
}

// ---- adders ---------------------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // The checks in every adder come before AppendOf, because a rejected entity must leave the
    // list and its counter unchanged. The adders with an attribute record tell from the counter
    // whether anything was added.
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    // e refers into a vector that a later append may move, so fill it at once and do not keep it.
    TJwwEntLine& e = varulo::AppendOf<varulo::kEntLine>(*this);
    GetWorkAttr(e.att);
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (ar <= kTolerance) return;
    TJwwEntCircle& e = varulo::AppendOf<varulo::kEntCirc>(*this);
    GetWorkAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    if (ar <= kTolerance) return;
    TJwwEntArc& e = varulo::AppendOf<varulo::kEntArc>(*this);
    GetWorkAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    // A near-zero ah counts as not given and becomes 1.0, whereas the round solids drop the entity
    // in that case. The angles are stored as they come.
    e.he = NearZero(ah) ? 1.0 : ah;
    e.ka = aka;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
    ano = varulo::rules::ValidTextCode(ano);
    // ax2 and ay2 are an offset from the start, not an end point, so they are tested against zero
    // and not against ax1, ay1. A start of 100, 50 with 10, 0 is accepted; with 0, 0 nothing is
    // added.
    if (NearZero(ax2) && NearZero(ay2)) return;
    // The stripped copy serves only this test; the record keeps the text with its blanks.
    if (StrNoSpace(am).empty()) return;
    TJwwEntText& e = varulo::AppendOf<varulo::kEntText>(*this);
    GetWorkAttr(e.att);
    e.no = ano;
    // Runs after GetWorkAttr, which would otherwise overwrite anything this call puts into e.att.
    // A_Dim keeps the same order.
    varulo::rules::FillTextKind(*this, e);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.st = am;
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& e = varulo::AppendOf<varulo::kEntPnt>(*this);
    GetWorkAttr(e.att);
    // Points and marks take the colour set by A_PCol, not the one from A_Col. This must follow
    // GetWorkAttr, which fills the whole attribute record.
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    TJwwEntMark& e = varulo::AppendOf<varulo::kEntMark>(*this);
    GetWorkAttr(e.att);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    e.bai = NearZero(abai) ? 1.0 : abai;
    e.ang = aang;
    // A code outside -7 to 11 is replaced and the mark is still added: 12 becomes -3, while 11
    // stays.
    e.cod = InRange(acod, -7, 11) ? acod : -3;
}

// Adds one record that carries its own line and text, so neither EntLine nor EntText grows. As in
// A_Text, tx2 and ty2 are an offset and may not both be near zero.
void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (NearZero(tx2) && NearZero(ty2)) return;
    std::u16string text;
    // The text is made before the append, since a failure here must leave no half-filled record
    // behind.
    if (!DimText(lx1, ly1, lx2, ly2, m, text)) return;
    TJwwEntDim& e = varulo::AppendOf<varulo::kEntDim>(*this);
    GetWorkAttr(e.att);
    GetWorkAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    // The record, its line and its text each hold a separate copy of the attributes; a change to
    // one does not reach the others.
    GetWorkAttr(e.txt.att);
    e.txt.no = 2;
    varulo::rules::FillTextKind(*this, e.txt);
    e.txt.x1 = tx1;
    e.txt.y1 = ty1;
    e.txt.x2 = tx2;
    e.txt.y2 = ty2;
    e.txt.st = std::move(text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& e = varulo::AppendOf<varulo::kEntSld2>(*this);
    GetWorkAttr(e.att);
    // The fill colour lives beside the attributes, so A_SCol or A_SColRGB has to be called before
    // the solid is added.
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    // All three sides are tested, the closing one from corner 3 to corner 1 included; one side
    // without length drops the triangle.
    if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) ||
        Coincide(ax3, ay3, ax1, ay1))
        return;
    TJwwEntSld3& e = varulo::AppendOf<varulo::kEntSld3>(*this);
    GetWorkAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

// Kept with the corners that draw it, which may be a triangle's.
void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    const varulo::rules::TQuadCorners c =
        varulo::rules::QuadCorners({ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4});
    // Three corners go through A_Solid3, with its own checks, into the triangle list. The next
    // line then ends the call for that case and for every other count except 4.
    if (c.n == 3) A_Solid3(c.at[0].x, c.at[0].y, c.at[1].x, c.at[1].y, c.at[2].x, c.at[2].y);
    if (c.n != 4) return;
    TJwwEntSld4& e = varulo::AppendOf<varulo::kEntSld4>(*this);
    GetWorkAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
    e.x4 = ax4;
    e.y4 = ay4;
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (ar <= kTolerance || NearZero(ah)) return;
    // An unlisted code drops the entity instead of falling back to a default as A_Mark does.
    if (acod != -1 && acod != 0 && acod != 5 && acod != 100) return;
    TJwwEntSldC& e = varulo::AppendOf<varulo::kEntSldC>(*this);
    GetWorkAttr(e.att);
    e.Color = w_SlCol;
    FillRound(e, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (ar <= kTolerance || NearZero(ah)) return;
    if (acod != 0 && acod != 100) return;
    // Shares the record type of A_SolidC but goes to a list and a kind of its own, and takes only
    // the codes 0 and 100.
    TJwwEntSldC& e = varulo::AppendOf<varulo::kEntSldE>(*this);
    GetWorkAttr(e.att);
    e.Color = w_SlCol;
    FillRound(e, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    // ThinRing judges the pair of radii, so a ring can be dropped even though ar alone is large
    // enough.
    if (ar <= kTolerance || ThinRing(ar, ari) || NearZero(ah)) return;
    TJwwEntSldD& e = varulo::AppendOf<varulo::kEntSldO>(*this);
    GetWorkAttr(e.att);
    e.Color = w_SlCol;
    FillRound(e, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (ar <= kTolerance || ThinRing(ar, ari) || NearZero(ah)) return;
    TJwwEntSldD& e = varulo::AppendOf<varulo::kEntSldG>(*this);
    GetWorkAttr(e.att);
    e.Color = w_SlCol;
    FillRound(e, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

// ---- adders with an attribute record ----------------------------------------------

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    // The plain adder first fills in the working attributes, then at replaces them in the record;
    // the working attributes themselves do not change.
    AddWithAttr(at, EntLine, EntLineN, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    AddWithAttr(at, EntCirc, EntCircN, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa,
                    double aea, double ah, double aka) {
    AddWithAttr(at, EntArc, EntArcN, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, std::u16string_view am) {
    AddWithAttr(at, EntText, EntTextN, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    // at replaces the colour too, so w_PtCol has no effect on a point or mark added this way.
    AddWithAttr(at, EntPnt, EntPntN, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
    AddWithAttr(at, EntMark, EntMarkN, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

// The record takes at in its line and its text too; the text keeps the
// colour of its standard text kind.
void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u16string_view m) {
    const int32_t before = EntDimN;
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    // Without this return a rejected dimension would change the previous record, or index before
    // the start of an empty list.
    if (EntDimN == before) return;
    TJwwEntDim& e = EntDim[static_cast<size_t>(EntDimN) - 1];
    e.att = at;
    e.lin.att = at;
    e.txt.att = at;
    // A null result means that the text has no standard kind, and it then keeps the colour from
    // at.
    if (const TJwwMojisyu* kind = varulo::rules::StandardTextKind(*this, e.txt.cn))
        e.txt.att.Col = kind->mc;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    // Only att is replaced; Color still comes from w_SlCol, here and in the other solids.
    AddWithAttr(at, EntSld2, EntSld2N, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
    AddWithAttr(at, EntSld3, EntSld3N, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// The record goes to whichever list the corners led to: the triangle's
// list when they were reduced, else the quadrilateral's.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
    // At most one of the two counters grows. With 2 triangles and 5 quadrilaterals, a reduced
    // shape leaves the inner count at 5 and raises the outer to 3, so only EntSld3[2] takes at.
    AddWithAttr(at, EntSld3, EntSld3N, [&] {
        AddWithAttr(at, EntSld4, EntSld4N,
                    [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
    });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    AddWithAttr(at, EntSldC, EntSldCN, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    // List and counter must be the pair that the plain adder appends to, here EntSldE. With
    // another pair the counter would not move and at would be lost without any error.
    AddWithAttr(at, EntSldE, EntSldEN, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    AddWithAttr(at, EntSldO, EntSldON, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    // EntSldG and EntSldO hold the same record type, so the compiler would not notice if the two
    // were swapped.
    AddWithAttr(at, EntSldG, EntSldGN, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
