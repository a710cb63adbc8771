// The entity commands and the polyline commands. Degenerate geometry is
// dropped instead of written, and so is a command with a value that is not a
// finite number.
#include <algorithm>
#include <cmath>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/shared_rules.h"

namespace {

using varulo::kTolerance;
using varulo::rules::Coincide;
using varulo::rules::NearZero;
using varulo::rules::ThinRing;

// NaN and both infinities fail the test; an empty list passes.
bool Finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Keywords of the text record codes 0..9.
const char* const kTextKeys[10] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};

}  // namespace

// A text that is more than spaces is kept as given, spaces included; otherwise the measured length
// becomes the text. On false, text is left untouched.
bool TJGdata::DimText(double lx1, double ly1, double lx2, double ly2, std::u16string_view m,
                      std::u16string& text) {
    if (!StrNoSpace(m).empty()) {
        text = m;
        return true;
    }
    // The length to the nearest multiple of 1e-10, halves upward.
    const double rounded = std::trunc(PtDist(lx1, ly1, lx2, ly2) / kTolerance + 0.5) * kTolerance;
    // Finite ends can still overflow here: a length of 1e300 divided by 1e-10 exceeds the range of
    // a double.
    if (!std::isfinite(rounded)) return false;
    text = FloatToStrN(rounded);
    return true;
}

// The keyword is empty because a line record is just its four numbers, which ReadEnds takes from
// field 0 on.
void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (Coincide(x1, y1, x2, y2)) return;
    SendReals("", {x1, y1, x2, y2});
}

void TJGdata::S_Ten(double x, double y) { SendReals("pt", {x, y}); }

// Values out of range are replaced, not dropped: a scale near zero becomes 1, and a code outside
// -7..11 becomes -3, so 11 stays but 12 goes out as -3.
void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    if (NearZero(bai)) bai = 1;
    if (cod < -7 || cod > 11) cod = -3;
    SendReals("pt", {x, y, bai, ang}, cod);
}

void TJGdata::S_Circle(double x, double y, double r) {
    // The comparison is signed, so negative radii are dropped along with zero.
    if (r <= kTolerance) return;
    SendReals("ci", {x, y, r});
}

// Here h and ka follow the angles, while the round solids send them before; ArcOrEllipse reads the
// fields back in this order.
void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    if (r <= kTolerance || NearZero(h)) return;
    SendReals("ci", {x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
    // The pair x2, y2 is tested against zero and not against x1, y1, because it is a direction and
    // not an end point.
    if (NearZero(x2) && NearZero(y2)) return;
    if (StrNoSpace(m).empty()) return;
    // The index must lie within the ten entries of kTextKeys, hence the pass through
    // ValidTextCode.
    SendQuoted(kTextKeys[varulo::rules::ValidTextCode(no)], {x1, y1, x2, y2}, m);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (NearZero(tx2) && NearZero(ty2)) return;
    // Three lines make one dimension: all of them or none.
    if (!Finite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2})) return;
    std::u16string text;
    if (!DimText(lx1, ly1, lx2, ly2, m, text)) return;
    // This opens the dimension, so the checks have to come first. The line must precede the text:
    // the reader holds it in EntSunLine until "cs" completes the dimension.
    SendMem(u"msg");
    SendReals("", {lx1, ly1, lx2, ly2});
    SendQuoted("cs", {tx1, ty1, tx2, ty2}, text);
}

// The plain solids share "sl" and differ by field count: keyword plus four numbers makes 5, which
// PickCorners takes as two corners, and 7 means three.
void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (Coincide(x1, y1, x2, y2)) return;
    SendReals("sl", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    // One coinciding pair drops the whole triangle; it is not reduced to S_Solid2.
    if (Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) || Coincide(x3, y3, x1, y1)) return;
    SendReals("sl", {x1, y1, x2, y2, x3, y3});
}

// Sent with the corners that draw it, which may be a triangle's.
void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4) {
    const varulo::rules::TQuadCorners c = varulo::rules::QuadCorners({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4});
    // A triangle passes through the checks of S_Solid3 again. With a count other than 3 or 4
    // nothing is sent.
    if (c.n == 3) S_Solid3(c.at[0].x, c.at[0].y, c.at[1].x, c.at[1].y, c.at[2].x, c.at[2].y);
    if (c.n == 4) SendReals("sl", {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (r <= kTolerance || NearZero(h)) return;
    // Unlike in S_Mark, an unlisted code drops the solid instead of being replaced.
    if (cod != -1 && cod != 0 && cod != 5 && cod != 100) return;
    SendReals("sc", {x, y, r, h, ka, sa, da}, cod);
}

// Same field order as S_SolidC, but -1 and 5 are refused as codes; RoundSolid reads the record
// into EntSldE.
void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (r <= kTolerance || NearZero(h)) return;
    if (cod != 0 && cod != 100) return;
    SendReals("se", {x, y, r, h, ka, sa, da}, cod);
}

// The eighth value is ri, a real number, where S_SolidC and S_SolidD send their integer code.
void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (r <= kTolerance || ThinRing(r, ri) || NearZero(h)) return;
    SendReals("so", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (r <= kTolerance || ThinRing(r, ri) || NearZero(h)) return;
    SendReals("sg", {x, y, r, h, ka, sa, da, ri});
}

// ---- polylines ------------------------------------------------------------------

void TJGdata::S_PLineStart() { SendMem(u"pl"); }

void TJGdata::S_PLineEnd() { SendMem(u"#"); }

// Only stores the segment; nothing is sent until S_PLine.
void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
    t_PLineN = static_cast<int32_t>(t_PLine.size());
}

void TJGdata::S_PLine() {
    // Count and list may disagree, so the smaller wins: a count of 5 over 3 segments sends 3, and
    // a negative count sends none.
    const size_t n = std::min(static_cast<size_t>(std::max(t_PLineN, 0)), t_PLine.size());
    if (n == 0) return;
    // A single segment is a plain line for the host, not a polyline.
    if (n > 1) S_PLineStart();
    for (size_t i = 0; i < n; ++i) S_Line(t_PLine[i].x1, t_PLine[i].y1, t_PLine[i].x2, t_PLine[i].y2);
    if (n > 1) S_PLineEnd();
}

// S_PLine leaves the segments in place, so without this call the next polyline would begin with
// the old ones.
void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    std::vector<TJwwPLine>().swap(t_PLine);
}
