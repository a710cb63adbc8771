// varulo-host accuracy DRAWING --distance D [--divisions N] [--tolerance MM]:
// for every circle, arc and ellipse record, how far what the command draws
// lies from the exact offset at distance D, without the line option and
// with it at N divisions, and the divisions that keep the lines within MM.
// One line per record, in the drawing's order (docs/ACCURACY.md).
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "host/accuracy/accuracy_measure.h"
#include "host/arguments.h"
#include "host/commands.h"
#include "host/failure.h"
#include "host/numbers.h"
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

constexpr std::string_view kName = "accuracy";

TRefusal ReadArgs(const HostArgs& args, TAccuracyArgs& r) {
    const std::vector<TOption> options = {
        {"--distance", TOption::TValue::Next, [&r](const std::string& v) -> TRefusal {
             double d = 0;
             if (!ReadReal(v, d) || d == 0) return "--distance must be a number other than 0";
             r.distance = d;
             return "";
         }},
        {"--divisions", TOption::TValue::Next, [&r](const std::string& v) -> TRefusal {
             if (ReadInt(v, r.divisions) && r.divisions >= kFewestDivisions &&
                 r.divisions <= kMostDivisions)
                 return "";
             return "--divisions must be a whole number from 3 to 10000";
         }},
        {"--tolerance", TOption::TValue::Next, [&r](const std::string& v) -> TRefusal {
             if (ReadReal(v, r.tolerance) && r.tolerance > 0) return "";
             return "--tolerance must be a number above 0";
         }},
    };
    const TRefusal why = ReadArguments(args, options, OneOperand(r.drawing));
    if (!why.empty()) return why;
    if (r.drawing.empty()) return "no drawing given";
    if (!r.distance) return "--distance is missing";
    return "";
}

std::string Number(double v) { return RealText(v, 4); }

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
        n.count == 0 ? "more than 10000 divisions" : IntText(n.count) + " divisions";
    if (n.within == 0) return s;
    return s + " (" + IntText(n.within) + " within, but not " +
           IntText(n.outside) + ")";
}

std::string Line(const std::string& what, int number, const TAccuracy& a,
                 const TAccuracyArgs& r) {
    std::string s = what + " " + IntText(number) + ": ";
    if (!a.drawn) return s + "nothing drawn";
    s += "scaled " + Deviation(a.scaled, *r.distance) + "; lines " +
         IntText(r.divisions) + ": " + Deviation(a.lines, *r.distance) + "; within " +
         Number(r.tolerance) + " mm: " + Divisions(a);
    if (a.folds) s += "; folds";
    return s;
}

// An arc of a circle, a whole ellipse or an elliptic arc.
std::string KindOf(const TJwwEntArc& a) {
    if (CountsAsCircular(a)) return "arc";
    return NormDeg(a.ea - a.sa) == 0 ? "ellipse" : "elliptic arc";
}

}  // namespace

int RunAccuracy(const HostArgs& args) {
    TAccuracyArgs r;
    if (const TRefusal why = ReadArgs(args, r); !why.empty()) {
        SayUsage(kName, why);
        return kFailed;  // a bad argument fails like a drawing that cannot be read
    }
    TJGdata jg;
    if (!jg.OpenTempFile(varulo::platform::Utf8ToUtf16(r.drawing)))
        return Fail(kName, "cannot read " + r.drawing);
    int number = 0;
    for (int i = 0; i < jg.EntN; ++i) {
        const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
        std::string line;
        if (const auto* circle = varulo::RecordAt<varulo::kEntCirc>(jg, e))
            line = Line("circle", ++number, MeasureCircle(*circle, *r.distance), r);
        else if (const auto* arc = varulo::RecordAt<varulo::kEntArc>(jg, e))
            line = Line(KindOf(*arc), ++number,
                        MeasureArc(*arc, *r.distance, r.divisions, r.tolerance), r);
        else
            continue;
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
