// Pictures of exchange data: one small function per entity record, reached
// through the kinds table from the order list, so entities are drawn in
// file order.
#include "host/svg.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "host/accuracy/svg_reference.h"
#include "host/svg_canvas.h"
#include "platform/system.h"

namespace {

constexpr double kPointPixels = 4;
constexpr double kMarkPixels = 9;
constexpr double kBlockPixels = 7;
constexpr double kSolidLinePixels = 3;
// Enough points along an arc for the extent of a picture.
constexpr int kArcSamples = 48;

// How one source is painted: the drawing as it was in grey, the rest in
// the colours that their records carry.
struct TLook {
    const TJGdata& d;
    bool grey;
    double strokePixels;
};

TPaint Stroke(const TLook& l, int32_t col) {
    TPaint p;
    p.stroke = l.grey ? "#a3a3a3" : RgbHex(l.d.ColToRGB(col));
    p.strokePixels = l.strokePixels;
    return p;
}

TPaint Fill(const TLook& l, int32_t col) {
    TPaint p;
    p.fill = l.grey ? "#9a9a9a" : RgbHex(l.d.ColToRGB(col));
    return p;
}

// Colour 10 of a solid is the RGB value the record carries.
TPaint SolidFill(const TLook& l, const TJwwEntAttr& att, int32_t rgb) {
    TPaint p;
    p.fill = l.grey ? "#d6d6d6" : RgbHex(att.Col == 10 ? rgb : l.d.ColToRGB(att.Col));
    return p;
}

// ---- elliptic arcs ------------------------------------------------------------

// A parameter range, counter-clockwise from `start` over `span` degrees; a
// span that is a whole turn (or none) is the whole curve.
struct TSpan {
    double start = 0;
    double span = 0;
    bool whole = true;
};

TSpan FromTo(double sa, double ea) {
    TSpan s;
    s.start = sa;
    s.span = NormDeg(ea - sa);
    s.whole = s.span == 0;
    if (s.whole) s.span = 360;
    return s;
}

// For solids, whose second angle is the extent; a negative one runs
// clockwise, which is the same region counted from its other end.
TSpan Extent(double sa, double da) {
    return da < 0 ? FromTo(sa + da, sa) : FromTo(sa, sa + da);
}

struct TEllipse {
    double cx, cy, r, he, ka;

    void At(double t, double& x, double& y) const { EllipsePtDeg(cx, cy, r, he, ka, t, x, y); }
    double Rx() const { return std::fabs(r); }
    double Ry() const { return std::fabs(r * he); }
    // A negative flatness mirrors the curve: the parameter then runs clockwise.
    bool Ccw() const { return he > 0; }
};

void Sweep(TSvgPath& path, const TEllipse& e, double from, double span) {
    for (int k = 1; k < kArcSamples; ++k) {
        double x = 0, y = 0;
        e.At(from + span * k / kArcSamples, x, y);
        path.extent.Add(x, y);
    }
}

// From the current point (or a new start when `move`) along e over s; with
// `back`, from the end of s to its start.
void ArcAlong(TSvgPath& path, const TEllipse& e, const TSpan& s, bool move, bool back) {
    const double from = back ? s.start + s.span : s.start;
    const double to = back ? s.start : s.start + s.span;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    e.At(from, x0, y0);
    e.At(to, x1, y1);
    if (move)
        path.MoveTo(x0, y0);
    else
        path.LineTo(x0, y0);
    path.ArcTo(e.Rx(), e.Ry(), e.ka, s.span > 180, e.Ccw() != back, x1, y1);
    Sweep(path, e, from, to - from);
}

// A whole ellipse as a path: two halves, since one arc cannot close on itself.
void WholeAlong(TSvgPath& path, const TEllipse& e) {
    ArcAlong(path, e, TSpan{0, 180, false}, true, false);
    ArcAlong(path, e, TSpan{180, 180, false}, false, false);
    path.Close();
}

bool Drawable(double r) { return std::isfinite(r) && r > 0; }

// ---- one function per entity kind -----------------------------------------------

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntLine& e) {
    c.Line("line", Stroke(l, e.att.Col), e.x1, e.y1, e.x2, e.y2);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntCircle& e) {
    if (Drawable(e.cr)) c.Circle("circle", Stroke(l, e.att.Col), e.cx, e.cy, e.cr);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntArc& e) {
    if (!Drawable(e.cr)) return;
    const TEllipse el{e.cx, e.cy, e.cr, e.he, e.ka};
    const TSpan s = FromTo(e.sa, e.ea);
    if (s.whole) {
        c.Ellipse("ellipse", Stroke(l, e.att.Col), e.cx, e.cy, el.Rx(), el.Ry(), e.ka);
        return;
    }
    TSvgPath path;
    ArcAlong(path, el, s, true, false);
    c.Path("arc", Stroke(l, e.att.Col), path);
}

// Full-width characters are `mw` wide, the single-byte class half of that,
// with `md` between characters; a surrogate pair is one character.
double TextLength(const TJwwEntText& t) {
    if (!(t.mw > 0)) return 0;
    double length = 0;
    int chars = 0;
    for (size_t i = 0; i < t.st.size(); ++i) {
        const std::u16string_view unit(&t.st[i], 1);
        if (SurrogateKind(unit) == 1 && i + 1 < t.st.size()) ++i;
        length += IsHankaku(unit) ? t.mw / 2 : t.mw;
        ++chars;
    }
    return length + (chars > 1 ? (chars - 1) * t.md : 0);
}

void DrawTextRecord(TSvgCanvas& c, const TLook& l, const TJwwEntText& t, std::string_view cls) {
    if (!(t.mh > 0) || t.st.empty()) return;
    const double angle = std::atan2(t.y2, t.x2) * 180 / std::numbers::pi;
    c.Text(cls, Fill(l, t.att.Col), t.x1, t.y1, angle, t.mh, TextLength(t), t.st);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntText& e) {
    DrawTextRecord(c, l, e, "text");
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntPnt& e) {
    c.Dot("point", Fill(l, e.att.Col), e.px, e.py, kPointPixels);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntMark& e) {
    const double size = std::fabs(e.bai) > 0 ? std::fabs(e.bai) : 1;
    c.Cross("mark", Stroke(l, e.att.Col), e.px, e.py, kMarkPixels * size, e.ang);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntDim& e) {
    c.BeginGroup("dimension");
    c.Line("dimension-line", Stroke(l, e.lin.att.Col), e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2);
    DrawTextRecord(c, l, e.txt, "dimension-text");
    c.EndGroup();
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntBlk& e) {
    c.Marker("block", Stroke(l, e.att.Col), e.px, e.py, kBlockPixels, e.nam);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntSld2& e) {
    TPaint p;
    p.stroke = SolidFill(l, e.att, e.Color).fill;
    p.strokePixels = kSolidLinePixels;
    c.Line("solid", p, e.x1, e.y1, e.x2, e.y2);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntSld3& e) {
    TSvgPath path;
    path.MoveTo(e.x1, e.y1);
    path.LineTo(e.x2, e.y2);
    path.LineTo(e.x3, e.y3);
    path.Close();
    c.Path("solid", SolidFill(l, e.att, e.Color), path);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntSld4& e) {
    TSvgPath path;
    path.MoveTo(e.x1, e.y1);
    path.LineTo(e.x2, e.y2);
    path.LineTo(e.x3, e.y3);
    path.LineTo(e.x4, e.y4);
    path.Close();
    c.Path("solid", SolidFill(l, e.att, e.Color), path);
}

// Sectors of an ellipse from its centre; with an inner radius, sectors of a
// ring. `da` is taken as the extent from `sa`.
void DrawRoundSolid(TSvgCanvas& c, const TLook& l, const TJwwEntAttr& att, int32_t rgb,
                    const TEllipse& outer, double sa, double da, double ri) {
    if (!Drawable(outer.r)) return;
    const TPaint p = SolidFill(l, att, rgb);
    const TSpan s = Extent(sa, da);
    const bool ring = Drawable(ri);
    const TEllipse inner{outer.cx, outer.cy, ri, outer.he, outer.ka};
    if (s.whole && !ring) {
        c.Ellipse("solid", p, outer.cx, outer.cy, outer.Rx(), outer.Ry(), outer.ka);
        return;
    }
    TSvgPath path;
    if (s.whole) {
        WholeAlong(path, outer);
        WholeAlong(path, inner);
    } else if (ring) {
        ArcAlong(path, outer, s, true, false);
        ArcAlong(path, inner, s, false, true);
        path.Close();
    } else {
        path.MoveTo(outer.cx, outer.cy);
        ArcAlong(path, outer, s, false, false);
        path.Close();
    }
    c.Path("solid", p, path, ring);
}

// "sc" and "se" share their record, "so" and "sg" theirs; each pair is
// drawn alike.
void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntSldC& e) {
    DrawRoundSolid(c, l, e.att, e.Color, {e.cx, e.cy, e.cr, e.he, e.ka}, e.sa, e.da, 0);
}

void Draw(TSvgCanvas& c, const TLook& l, const TJwwEntSldD& e) {
    DrawRoundSolid(c, l, e.att, e.Color, {e.cx, e.cy, e.cr, e.he, e.ka}, e.sa, e.da, e.ri);
}

void DrawSource(TSvgCanvas& c, const TLook& l) {
    for (int i = 0; i < l.d.EntN; ++i) {
        varulo::VisitEntity(l.d, l.d.EntNo[static_cast<size_t>(i)],
                            [&](const auto&, const auto& e) { Draw(c, l, e); });
    }
}

TLook LookOf(const TSvgSource& s, size_t index) {
    return TLook{*s.data, index == 0, index == 0 ? 1.0 : 1.5};
}

// ---- the picture ------------------------------------------------------------

struct TView {
    double x = 0, y = 0, w = 1, h = 1;  // the viewBox, in picture units
    int width = 1, height = 1;          // pixels
};

// The drawing's extent with a margin; a single point or an empty picture
// still gets an area.
TView ViewOf(TBounds b) {
    if (b.empty) b = TBounds{0, 0, 1, 1, false};
    double w = b.x2 - b.x1, h = b.y2 - b.y1;
    const double pad = std::max(w, h) > 0 ? std::max(w, h) * 0.5 : 1;
    if (w <= 0) b.x1 -= pad / 2, b.x2 += pad / 2, w = pad;
    if (h <= 0) b.y1 -= pad / 2, b.y2 += pad / 2, h = pad;
    const double margin = std::max(w, h) * 0.04;
    TView v;
    v.x = b.x1 - margin;
    v.y = -(b.y2 + margin);
    v.w = w + 2 * margin;
    v.h = h + 2 * margin;
    const double scale = std::min(kSvgMaxWidth / v.w, kSvgMaxHeight / v.h);
    v.width = std::max(1, static_cast<int>(std::lround(v.w * scale)));
    v.height = std::max(1, static_cast<int>(std::lround(v.h * scale)));
    return v;
}

void Header(std::string& out, const TView& v, const std::vector<TSvgSource>& sources,
            bool reference) {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    AppendAttribute(out, "width", v.width);
    AppendAttribute(out, "height", v.height);
    std::string box;
    for (double n : {v.x, v.y, v.w, v.h}) {
        if (!box.empty()) box.push_back(' ');
        AppendNumber(box, n);
    }
    AppendAttribute(out, "viewBox", box);
    AppendAttribute(out, "font-family", "sans-serif");
    out += ">\n<title>";
    for (size_t i = 0; i < sources.size(); ++i) {
        out += i == 0 ? "" : ", then ";
        AppendXmlText(out, varulo::platform::Utf8ToUtf16(sources[i].name));
    }
    out += "</title>\n<style>.file *";
    if (reference) out += ",.reference *";
    out += "{vector-effect:non-scaling-stroke}</style>\n<rect class=\"paper\"";
    AppendAttribute(out, "x", v.x);
    AppendAttribute(out, "y", v.y);
    AppendAttribute(out, "width", v.w);
    AppendAttribute(out, "height", v.h);
    out += " fill=\"#ffffff\"/>\n";
}

void ReferenceGroup(TSvgCanvas& c, const TJGdata& d, double distance) {
    c.out += "<g";
    AppendAttribute(c.out, "class", "reference");
    AppendAttribute(c.out, "data-distance", distance);
    c.out += ">\n";
    DrawReference(c, d, distance);
    c.out += "</g>\n";
}

}  // namespace

std::string RenderSvg(const std::vector<TSvgSource>& sources, std::optional<double> reference) {
    TSvgCanvas c;
    for (size_t i = 0; i < sources.size(); ++i) DrawSource(c, LookOf(sources[i], i));
    if (reference && !sources.empty()) DrawReference(c, *sources[0].data, *reference);
    const TView v = ViewOf(c.bounds);
    c.measuring = false;
    c.pixel = v.w / v.width;
    Header(c.out, v, sources, reference.has_value());
    for (size_t i = 0; i < sources.size(); ++i) {
        c.out += "<g";
        AppendAttribute(c.out, "class", i == 0 ? "file before" : "file after");
        AppendAttribute(c.out, "data-file", sources[i].name);
        c.out += ">\n";
        DrawSource(c, LookOf(sources[i], i));
        c.out += "</g>\n";
    }
    if (reference && !sources.empty()) ReferenceGroup(c, *sources[0].data, *reference);
    c.out += "</svg>\n";
    return c.out;
}
