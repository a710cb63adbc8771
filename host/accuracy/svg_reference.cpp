// The exact offsets of a drawing's curves, as dashed paths.
#include "host/accuracy/svg_reference.h"

#include <cstddef>

#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "host/accuracy/true_offset.h"

namespace {

// Fine enough for a picture of the whole drawing.
constexpr int32_t kSamples = 1440;

TPaint ReferencePaint() {
    TPaint p;
    p.stroke = "#0050c8";
    p.strokePixels = 1.25;
    p.dashPixels = 6;
    return p;
}

void DrawOffset(TSvgCanvas& c, const TCurve& curve, double distance) {
    if (!HasOffset(curve, distance)) return;
    const std::vector<TSample> s = TrueOffset(curve, distance).Samples(kSamples);
    if (s.size() < 2) return;
    // The pieces of the trimmed offset meet where they end: one path.
    const double x = curve.centre.x, y = curve.centre.y;
    TSvgPath path;
    path.MoveTo(x + s[0].p.x, y + s[0].p.y);
    for (size_t i = 1; i < s.size(); ++i) path.LineTo(x + s[i].p.x, y + s[i].p.y);
    c.Path("reference", ReferencePaint(), path);
}

}  // namespace

void DrawReference(TSvgCanvas& c, const TJGdata& d, double distance) {
    for (int i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        if (const auto* circle = varulo::RecordAt<varulo::kEntCirc>(d, e))
            DrawOffset(c, CurveOf(*circle), distance);
        if (const auto* arc = varulo::RecordAt<varulo::kEntArc>(d, e))
            DrawOffset(c, CurveOf(*arc), distance);
    }
}
