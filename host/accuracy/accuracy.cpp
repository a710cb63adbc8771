// varulo-host accuracy DRAWING --distance D [--divisions N] [--tolerance MM]:
// for every circle, arc and ellipse record, how far what the command draws
// lies from the exact offset at distance D, without the line option and
// with it at N divisions, and the divisions that keep the lines within MM.
// One line per record, in the drawing's order (docs/ACCURACY.md).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "host/accuracy/accuracy_measure.h"
#include "host/commands.h"
#include "platform/system.h"

namespace {

constexpr int32_t kDefaultDivisions = 72;
constexpr double kDefaultTolerance = 0.01;
// Below this a deviation is the sampling's, not the curve's: shown as 0.
constexpr double kResolution = 1e-9;

struct TAccuracyArgs {
    std::string drawing;
    std::optional<double> distance;
    int32_t divisions = kDefaultDivisions;
    double tolerance = kDefaultTolerance;
};

bool ParseReal(const std::string& text, double& v) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

bool ParseCount(const std::string& text, int32_t& v) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// Why the option's value is refused; empty when it is taken.
std::string TakeOption(const std::string& name, const std::string& value, TAccuracyArgs& r) {
    double real = 0;
    if (name == "--distance") {
        if (!ParseReal(value, real) || real == 0) return "--distance must be a number other than 0";
        r.distance = real;
    } else if (name == "--divisions") {
        if (!ParseCount(value, r.divisions) || r.divisions < kFewestDivisions ||
            r.divisions > kMostDivisions)
            return "--divisions must be a whole number from 3 to 10000";
    } else if (name == "--tolerance") {
        if (!ParseReal(value, real) || !(real > 0)) return "--tolerance must be a number above 0";
        r.tolerance = real;
    } else {
        return "unknown option " + name;
    }
    return "";
}

std::string ParseArgs(const HostArgs& args, TAccuracyArgs& r) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].starts_with("--")) {
            if (i + 1 == args.size()) return args[i] + " needs a value";
            const std::string why = TakeOption(args[i], args[i + 1], r);
            if (!why.empty()) return why;
            ++i;
        } else if (r.drawing.empty() && !args[i].empty()) {
            r.drawing = args[i];
        } else {
            return "unexpected argument " + args[i];
        }
    }
    if (r.drawing.empty()) return "no drawing given";
    if (!r.distance) return "--distance is missing";
    return "";
}

std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 4);
    return std::string(buf, r.ptr);
}

// "0.09517 mm 1.903 %": a deviation and its share of |d|.
std::string Deviation(double mm, double d) {
    if (std::isinf(mm)) return "nothing drawn";  // a chain of no lines
    if (mm < kResolution) mm = 0;
    return Number(mm) + " mm " + Number(100 * mm / std::fabs(d)) + " %";
}

// "270 divisions", and where the search met a count within and a larger one
// not, "270 divisions (226 within, but not 227)".
std::string Divisions(const TAccuracy& a) {
    if (!a.divided) return "not divided";
    const TDivisions& n = a.needed;
    const std::string s =
        n.count == 0 ? "more than 10000 divisions" : std::to_string(n.count) + " divisions";
    if (n.within == 0) return s;
    return s + " (" + std::to_string(n.within) + " within, but not " +
           std::to_string(n.outside) + ")";
}

std::string Line(const std::string& what, int number, const TAccuracy& a,
                 const TAccuracyArgs& r) {
    std::string s = what + " " + std::to_string(number) + ": ";
    if (!a.drawn) return s + "nothing drawn";
    s += "scaled " + Deviation(a.scaled, *r.distance) + "; lines " +
         std::to_string(r.divisions) + ": " + Deviation(a.lines, *r.distance) + "; within " +
         Number(r.tolerance) + " mm: " + Divisions(a);
    if (a.folds) s += "; folds";
    return s;
}

// An arc of a circle, a whole ellipse or an elliptic arc.
std::string KindOf(const TJwwEntArc& a) {
    if (CountsAsCircular(a)) return "arc";
    return NormDeg(a.ea - a.sa) == 0 ? "ellipse" : "elliptic arc";
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "varulo-host accuracy: %s\n", message.c_str());
    return 1;
}

}  // namespace

int RunAccuracy(const HostArgs& args) {
    TAccuracyArgs r;
    const std::string why = ParseArgs(args, r);
    if (!why.empty())
        return Fail(why + "\nusage: varulo-host accuracy DRAWING --distance D [--divisions N] "
                          "[--tolerance MM]");
    TJGdata jg;
    if (!jg.OpenTempFile(platform::Utf8ToUtf16(r.drawing)))
        return Fail("cannot read " + r.drawing);
    int number = 0;
    for (int i = 0; i < jg.EntN; ++i) {
        const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
        std::string line;
        if (e.yn == 2)
            line = Line("circle", ++number, MeasureCircle(jg.EntCirc[e.no], *r.distance), r);
        else if (e.yn == 3)
            line = Line(KindOf(jg.EntArc[e.no]), ++number,
                        MeasureArc(jg.EntArc[e.no], *r.distance, r.divisions, r.tolerance), r);
        else
            continue;
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
