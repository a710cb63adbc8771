// MyFunc: the small helpers the whole program shares.
//
// Texts are UTF-16 (std::u16string); lengths and indices count code units and
// start at 0. Numbers are 32-bit signed integers and doubles. Nothing here
// raises an error: bad numeric text becomes 0, a refused deletion false.
//
// The helpers of the module MyFunc stand in the global namespace under their
// own names; what this project adds to them stands in namespace varulo.
#pragma once

static_assert(__cplusplus >= 201703L, "Varulo's exchange layer needs C++17 or later (-std=c++17)");

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- Number and text conversions -------------------------------------------

// The integer the text spells, or 0 when it is not a valid integer: leading
// blanks, an optional sign, then decimal digits or a hexadecimal number with
// the prefix "$", "x", "X", "0x" or "0X" (at most eight digits, wrapping to
// the same 32 bits). Nothing may follow.
int32_t StrToIntN(std::u16string_view s);
// Decimal, "-" before negative numbers, no grouping.
std::u16string IntToStrN(int32_t v);
// The real the text spells, or 0 when it is not a valid real: leading blanks,
// an optional sign, digits with an optional "." fraction, an optional
// exponent. "." is the separator in every locale. A value beyond the double
// range is not a number (0); underflow gives the nearest double.
double StrToFloatN(std::u16string_view s);
// Rounded to 15 significant digits; fixed notation for zero and for
// 0.0001 <= |x| < 1e15, otherwise "1E-5" / "1.5E20". Negative zero gives "0".
std::u16string FloatToStrN(double v);

// The same conversions on narrow ASCII text, for the hot paths that already
// hold bytes (the reader's fast path, the writer's formatting).
int32_t StrToIntN(std::string_view s);
double StrToFloatN(std::string_view s);

namespace varulo {

// The same conversions, saying whether the text is a number at all (a
// "0" from one that is not tells nothing): false, v unchanged, for a text
// that StrToIntN / StrToFloatN read as no number.
bool TryStrToIntN(std::u16string_view s, int32_t& v);
bool TryStrToFloatN(std::u16string_view s, double& v);
// Writes FloatToStrN's text into out (at least 32 bytes); returns the length.
int FloatToChars(double v, char* out);
int IntToChars(int32_t v, char* out);

}  // namespace varulo

// ---- Text operations ----------------------------------------------------------

int StrLen(std::u16string_view s);
std::u16string StrChar(std::u16string_view s, int index);
int StrPos0(std::u16string_view sub, std::u16string_view s);
std::u16string StrFrom(std::u16string_view s, int index);
std::u16string StrMid(std::u16string_view s, int index, int count);
// Without blanks U+0020, ideographic blanks U+3000 and code units below U+0020.
std::u16string StrNoSpace(std::u16string_view s);

namespace varulo {

// The lines of a text: breaks are CR LF, a lone CR and a lone LF alike; a NUL
// ends the text; a break at the very end adds no empty line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);
// The same lines one at a time, for a text too long to want a list of them:
// Next gives the next line and false after the last.
class TLineSplitter {
public:
    explicit TLineSplitter(std::u16string_view text) : text_(text) {}
    bool Next(std::u16string_view& line);
    // Whether a NUL ended the text before its end.
    bool EndedAtNul() const { return nul_; }

private:
    std::u16string_view text_;
    size_t start_ = 0;
    bool ended_ = false;
    bool nul_ = false;
};

}  // namespace varulo

// ---- Character classes -----------------------------------------------------

bool IsHankaku(std::u16string_view s);
// 1 high surrogate, 2 low surrogate, 0 otherwise (by the first code unit).
int SurrogateKind(std::u16string_view s);

// ---- Files, keyboard, colour -----------------------------------------------

bool FileThere(const std::u16string& name);
bool FileKill(const std::u16string& name);
// True while Escape is held down, from the asynchronous keyboard state.
bool EscPressed();
int32_t RGBColor(int32_t r, int32_t g, int32_t b);

// ---- Plane geometry (angles in radians unless the name says Deg) ------------

double RotX(double x, double y, double cx, double cy, double a);
double RotY(double x, double y, double cx, double cy, double a);
void RotXY(double x, double y, double cx, double cy, double a, double& rx, double& ry);
double VecAngle(double dx, double dy);
double NormDeg(double a);
double PtDist(double x1, double y1, double x2, double y2);
void EllipsePt(double cx, double cy, double r, double flat, double tilt, double t,
               double& x, double& y);
void EllipsePtDeg(double cx, double cy, double r, double flat, double tilt, double t,
                  double& x, double& y);
bool SameVal(double a, double b);
bool OnSegment(double x1, double y1, double x2, double y2, double px, double py, double& d);
int LineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& x, double& y);

namespace varulo {

// A rotation's cosine and sine, computed once for the many points of one
// ellipse; the overloads that take it give the same bits as those that take
// the angle.
struct TTurn {
    double cos, sin;
};
TTurn TurnOf(double a);
TTurn TurnOfDeg(double a);
void EllipsePt(double cx, double cy, double r, double flat, TTurn tilt, double t, double& x,
               double& y);
void EllipsePtDeg(double cx, double cy, double r, double flat, TTurn tilt, double t, double& x,
                  double& y);
// Where the line through the first two points meets the line through the
// other two, as LineCross finds it, without its test of the segments: false,
// and x and y untouched, when the lines are parallel.
bool LineMeet(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& x, double& y);

}  // namespace varulo
