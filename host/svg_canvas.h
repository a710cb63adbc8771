// The drawing surface of the host's SVG pictures. Callers give coordinates in
// drawing units with y up; the picture's own coordinates are the same units
// with y negated, so that the viewBox alone scales the drawing to fit and a
// reader of the SVG finds every record's numbers again (x, -y).
//
// Every picture is drawn twice with the same calls: first measuring (only
// the extent of the geometry is collected, nothing is written), then
// writing, when the scale is known and sizes given in pixels can be turned
// into drawing units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TBounds {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty = true;

    void Add(double x, double y);
};

// Stroke and fill of one element: "#rrggbb" or "none".
struct TPaint {
    std::string stroke = "none";
    std::string fill = "none";
    double strokePixels = 1;
    double dashPixels = 0;  // dashes and gaps this long; 0: a solid stroke
};

// A path in drawing units; `d` holds it in picture units.
class TSvgPath {
public:
    std::string d;
    TBounds extent;

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // Along the ellipse with semi-axes rx, ry, its first axis turned by tilt
    // degrees, to (x, y): the larger of the two arcs when `large`, counter-
    // clockwise (in the drawing, y up) when `ccw`. The caller adds to the
    // extent what the arc sweeps over.
    void ArcTo(double rx, double ry, double tilt, bool large, bool ccw, double x, double y);
    void Close();
};

class TSvgCanvas {
public:
    bool measuring = true;
    TBounds bounds;
    double pixel = 1;  // drawing units per pixel, known when writing
    std::string out;

    void Line(std::string_view cls, const TPaint& p, double x1, double y1, double x2, double y2);
    void Circle(std::string_view cls, const TPaint& p, double cx, double cy, double r);
    // A whole ellipse: semi-axes rx along its first axis, turned by tilt
    // degrees, and ry.
    void Ellipse(std::string_view cls, const TPaint& p, double cx, double cy, double rx,
                 double ry, double tilt);
    void Path(std::string_view cls, const TPaint& p, const TSvgPath& path,
              bool evenOdd = false);
    // A text from its start point along the direction `angle` (degrees), its
    // characters `height` high, stretched to `length` when that is positive.
    void Text(std::string_view cls, const TPaint& p, double x, double y, double angle,
              double height, double length, std::u16string_view text);
    // A dot `pixels` across, whatever the scale.
    void Dot(std::string_view cls, const TPaint& p, double x, double y, double pixels);
    // Two crossing strokes `pixels` long, turned by angle degrees.
    void Cross(std::string_view cls, const TPaint& p, double x, double y, double pixels,
               double angle);
    // A square `pixels` wide, with a tooltip.
    void Marker(std::string_view cls, const TPaint& p, double x, double y, double pixels,
                std::u16string_view title);
    void BeginGroup(std::string_view cls);
    void EndGroup();

private:
    void Open(std::string_view element, std::string_view cls, const TPaint& p);
};

// Shared by the canvas and the picture: numbers in their shortest exact
// form, y negated for the picture, and text escaped for XML.
void AppendNumber(std::string& out, double v);
void AppendAttribute(std::string& out, std::string_view name, double v);
void AppendAttribute(std::string& out, std::string_view name, std::string_view v);
void AppendXmlText(std::string& out, std::u16string_view text);
// "#rrggbb" of a colour packed as red + green * 256 + blue * 65536.
std::string RgbHex(int32_t rgb);
