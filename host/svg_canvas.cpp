// The drawing surface of the host's SVG pictures.
#include "host/svg_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/numbers.h"
#include "platform/system.h"

namespace {

// Builds SVG text from shapes given in drawing coordinates, y up. A shape method first adds its
// extent to bounds and stops there while measuring is set; a second pass with measuring cleared
// appends the elements to out. Between the passes the caller sets pixel, the drawing units per
// pixel, which depends on the measured bounds. TSvgPath gathers path data and its own extent
// before Path takes it. Y is negated only where numbers are written, so bounds and extents stay in
// drawing coordinates.
constexpr double kDegree = std::numbers::pi / 180;

// XML 1.0 cannot carry these code units at all, not even as references.
bool XmlForbidden(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// Works on UTF-8 bytes: bytes of multi-byte characters are above 0x7F and cannot match these ASCII
// cases. The quote is escaped because attribute values pass through here too.
void AppendEscaped(std::string& out, std::string_view utf8) {
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
}

void AppendPoint(std::string& out, double x, double y) {
    AppendNumber(out, x);
    out.push_back(' ');
    AppendNumber(out, -y);
}

}  // namespace

// Callers negate y and angles freely, and a negated 0 would otherwise be written with a minus
// sign.
void AppendNumber(std::string& out, double v) {
    // Adding zero turns a negative zero into zero.
    AppendReal(out, v + 0.0);
}

void AppendAttribute(std::string& out, std::string_view name, double v) {
    out.push_back(' ');
    out += name;
    out += "=\"";
    AppendNumber(out, v);
    out.push_back('"');
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view v) {
    out.push_back(' ');
    out += name;
    out += "=\"";
    AppendEscaped(out, v);
    out.push_back('"');
}

void AppendXmlText(std::string& out, std::u16string_view text) {
    std::u16string clean(text);
    // Replaced one unit for one, before the conversion to UTF-8.
    for (char16_t& c : clean)
        if (XmlForbidden(c)) c = u'\uFFFD';
    AppendEscaped(out, varulo::platform::Utf16ToUtf8(clean));
}

std::string RgbHex(int32_t rgb) {
    // The value holds red in its lowest byte, blue in its highest.
    std::string s = "#";
    // Each shift brings the next byte to the bottom: 0x563412 gives "#123456".
    for (int shift : {0, 8, 16}) AppendHex(s, static_cast<uint32_t>(rgb >> shift), 2);
    return s;
}

void TBounds::Add(double x, double y) {
    // One broken coordinate would spoil the extent of the whole picture, so such a point is left
    // out.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // The first point sets both corners, so the values held before it do not count.
    if (empty) {
        x1 = x2 = x;
        y1 = y2 = y;
        empty = false;
        return;
    }
    x1 = std::min(x1, x);
    x2 = std::max(x2, x);
    y1 = std::min(y1, y);
    y2 = std::max(y2, y);
}

void TSvgPath::MoveTo(double x, double y) {
    if (!d.empty()) d.push_back(' ');
    d.push_back('M');
    AppendPoint(d, x, y);
    extent.Add(x, y);
}

// Path data must begin with a move, so MoveTo comes before the first LineTo or ArcTo.
void TSvgPath::LineTo(double x, double y) {
    d += " L";
    AppendPoint(d, x, y);
    extent.Add(x, y);
}

// With y negated the picture's "positive angle" direction, sweep flag 1,
// is clockwise in the drawing; and a counter-clockwise tilt is a negative
// rotation.
void TSvgPath::ArcTo(double rx, double ry, double tilt, bool large, bool ccw, double x,
                     double y) {
    d += " A";
    AppendNumber(d, rx);
    d.push_back(' ');
    AppendNumber(d, ry);
    d.push_back(' ');
    AppendNumber(d, -tilt);
    d += large ? " 1" : " 0";
    d += ccw ? " 0 " : " 1 ";
    AppendPoint(d, x, y);
    // Only the end point is added. A half circle from (1, 0) to (-1, 0) would leave its height
    // out, so the caller adds points along the curve to extent itself.
    extent.Add(x, y);
}

void TSvgPath::Close() { d += " Z"; }

// Leaves the tag unclosed: the caller adds its own attributes and then the end of the tag.
void TSvgCanvas::Open(std::string_view element, std::string_view cls, const TPaint& p) {
    out.push_back('<');
    out += element;
    AppendAttribute(out, "class", cls);
    AppendAttribute(out, "stroke", p.stroke);
    AppendAttribute(out, "fill", p.fill);
    // A stroke width of 1 is the SVG default and is not written.
    if (p.stroke != "none" && p.strokePixels != 1) AppendAttribute(out, "stroke-width", p.strokePixels);
    if (p.stroke != "none" && p.dashPixels > 0) AppendAttribute(out, "stroke-dasharray", p.dashPixels);
}

void TSvgCanvas::Line(std::string_view cls, const TPaint& p, double x1, double y1, double x2,
                      double y2) {
    bounds.Add(x1, y1);
    bounds.Add(x2, y2);
    if (measuring) return;
    Open("line", cls, p);
    AppendAttribute(out, "x1", x1);
    AppendAttribute(out, "y1", -y1);
    AppendAttribute(out, "x2", x2);
    AppendAttribute(out, "y2", -y2);
    out += "/>\n";
}

void TSvgCanvas::Circle(std::string_view cls, const TPaint& p, double cx, double cy, double r) {
    bounds.Add(cx - r, cy - r);
    bounds.Add(cx + r, cy + r);
    if (measuring) return;
    Open("circle", cls, p);
    AppendAttribute(out, "cx", cx);
    AppendAttribute(out, "cy", -cy);
    AppendAttribute(out, "r", r);
    out += "/>\n";
}

void TSvgCanvas::Ellipse(std::string_view cls, const TPaint& p, double cx, double cy, double rx,
                         double ry, double tilt) {
    // The half extents of a turned ellipse.
    const double c = std::cos(tilt * kDegree), s = std::sin(tilt * kDegree);
    // For rx 2, ry 1 and a tilt of 90 degrees this gives hx 1 and hy 2.
    const double hx = std::hypot(rx * c, ry * s), hy = std::hypot(rx * s, ry * c);
    bounds.Add(cx - hx, cy - hy);
    bounds.Add(cx + hx, cy + hy);
    if (measuring) return;
    Open("ellipse", cls, p);
    AppendAttribute(out, "cx", cx);
    AppendAttribute(out, "cy", -cy);
    AppendAttribute(out, "rx", rx);
    AppendAttribute(out, "ry", ry);
    // The turn is about the centre as written, with y negated, and the angle changes sign with it.
    std::string turn = "rotate(";
    AppendNumber(turn, -tilt);
    turn.push_back(' ');
    AppendPoint(turn, cx, cy);
    turn.push_back(')');
    AppendAttribute(out, "transform", turn);
    out += "/>\n";
}

void TSvgCanvas::Path(std::string_view cls, const TPaint& p, const TSvgPath& path,
                      bool evenOdd) {
    // A path without a finite point has no corners to add.
    if (!path.extent.empty) {
        bounds.Add(path.extent.x1, path.extent.y1);
        bounds.Add(path.extent.x2, path.extent.y2);
    }
    if (measuring) return;
    Open("path", cls, p);
    // With this rule an inner outline cuts a hole whichever way it runs.
    if (evenOdd) AppendAttribute(out, "fill-rule", "evenodd");
    AppendAttribute(out, "d", path.d);
    out += "/>\n";
}

void TSvgCanvas::Text(std::string_view cls, const TPaint& p, double x, double y, double angle,
                      double height, double length, std::u16string_view text) {
    const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
    // Without a length, about half the height per code unit.
    const double reach = length > 0 ? length : 0.5 * height * static_cast<double>(text.size());
    // The four corners of the text box: the baseline runs along (c, s) and the height along (-s,
    // c). At (0, 0) with angle 90, reach 10 and height 2 they are (0, 0), (0, 10), (-2, 0) and
    // (-2, 10).
    bounds.Add(x, y);
    bounds.Add(x + reach * c, y + reach * s);
    bounds.Add(x - height * s, y + height * c);
    bounds.Add(x + reach * c - height * s, y + reach * s + height * c);
    if (measuring) return;
    Open("text", cls, p);
    AppendAttribute(out, "x", x);
    AppendAttribute(out, "y", -y);
    AppendAttribute(out, "font-size", height);
    // The viewer's font has its own widths, so the text is fitted to the given length; without one
    // it keeps its natural width.
    if (length > 0) {
        AppendAttribute(out, "textLength", length);
        AppendAttribute(out, "lengthAdjust", "spacingAndGlyphs");
    }
    std::string turn = "rotate(";
    AppendNumber(turn, -angle);
    turn.push_back(' ');
    AppendPoint(turn, x, y);
    turn.push_back(')');
    AppendAttribute(out, "transform", turn);
    out += " xml:space=\"preserve\">";
    AppendXmlText(out, text);
    out += "</text>\n";
}

void TSvgCanvas::Dot(std::string_view cls, const TPaint& p, double x, double y, double pixels) {
    // Only the centre counts, since the size in drawing units is not known until the view is.
    bounds.Add(x, y);
    if (measuring) return;
    Open("circle", cls, p);
    AppendAttribute(out, "cx", x);
    AppendAttribute(out, "cy", -y);
    // With a view 600 units wide on 1200 pixels, pixel is 0.5 and a dot of 4 pixels gets radius 1.
    AppendAttribute(out, "r", pixels / 2 * pixel);
    out += "/>\n";
}

void TSvgCanvas::Cross(std::string_view cls, const TPaint& p, double x, double y, double pixels,
                       double angle) {
    bounds.Add(x, y);
    if (measuring) return;
    const double h = pixels / 2 * pixel;
    const double c = std::cos(angle * kDegree) * h, s = std::sin(angle * kDegree) * h;
    TSvgPath path;
    path.MoveTo(x - c, y - s);
    path.LineTo(x + c, y + s);
    // The second stroke is the first turned by 90 degrees. At (0, 0) with angle 0 and h 2 they run
    // from (-2, 0) to (2, 0) and from (0, -2) to (0, 2).
    path.MoveTo(x + s, y - c);
    path.LineTo(x - s, y + c);
    Path(cls, p, path);
}

void TSvgCanvas::Marker(std::string_view cls, const TPaint& p, double x, double y,
                        double pixels, std::u16string_view title) {
    bounds.Add(x, y);
    if (measuring) return;
    const double h = pixels / 2 * pixel;
    Open("rect", cls, p);
    AppendAttribute(out, "x", x - h);
    // A rect is placed by its top left corner, and in the picture the top has the smaller y.
    AppendAttribute(out, "y", -y - h);
    AppendAttribute(out, "width", 2 * h);
    AppendAttribute(out, "height", 2 * h);
    out += "><title>";
    AppendXmlText(out, title);
    out += "</title></rect>\n";
}

// Each BeginGroup needs its EndGroup with measuring unchanged between them, or the tags would not
// balance.
void TSvgCanvas::BeginGroup(std::string_view cls) {
    if (measuring) return;
    out += "<g";
    AppendAttribute(out, "class", cls);
    out += ">\n";
}

void TSvgCanvas::EndGroup() {
    if (!measuring) out += "</g>\n";
}
