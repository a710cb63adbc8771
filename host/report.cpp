// The host's account of what a command drew.
#include "host/report.h"

#include <array>
#include <map>

#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "host/numbers.h"
#include "host/svg_canvas.h"

namespace {

using namespace varulo;

// Counts the entities of a TJGdata by kind and attributes and turns the counts into text.
// DrawnReport walks the order list, VisitEntity hands over the typed record of an entry, and nine
// integers taken from it form the key of a map. Describe then writes one line per key, with its
// noun from kNames. The map is ordered, so lines are sorted by the key's integers from first to
// last, whatever the order of the entities.
struct TKindName {
    int32_t kind;
    const char* one;
    const char* many;
};

const TKindName kNames[] = {
    {kEntLine, "line", "lines"},
    {kEntCirc, "circle", "circles"},
    {kEntArc, "arc or ellipse", "arcs and ellipses"},
    {kEntText, "text", "texts"},
    {kEntPnt, "point", "points"},
    {kEntMark, "mark", "marks"},
    {kEntDim, "dimension", "dimensions"},
    {kEntBlk, "block insertion", "block insertions"},
    {kEntSld2, "two-corner solid", "two-corner solids"},
    {kEntSld3, "three-corner solid", "three-corner solids"},
    {kEntSld4, "four-corner solid", "four-corner solids"},
    {kEntSldC, "circular solid (sc)", "circular solids (sc)"},
    {kEntSldE, "circular solid (se)", "circular solids (se)"},
    {kEntSldO, "ring solid (so)", "ring solids (so)"},
    {kEntSldG, "ring solid (sg)", "ring solids (sg)"},
};
// Compares the counts only: a kind without a name stops the build here.
static_assert(std::size(kNames) == kKindCount);

const TKindName& NameOf(int32_t kind) {
    for (const TKindName& n : kNames)
        if (n.kind == kind) return n;
    return kNames[0];  // never: every kind has its name
}

// The fill colour of a solid, whose colour 10 stands for it; -1 for others.
template <class T>
int32_t FillOf(const T& e) {
    // Chosen at compile time, so records without a Color member compile too. A solid of colour 3
    // gives -1, so solids that differ only in an unused Color share a group.
    if constexpr (requires { e.Color; })
        return e.att.Col == 10 ? e.Color : -1;
    else
        return -1;
}

// kind, layer group, layer, colour, line type, line width, attribute bits,
// indicated point, fill
using TGroup = std::array<int32_t, 9>;

std::string Describe(const TGroup& g, int count) {
    const TKindName& k = NameOf(g[0]);
    std::string s = "  " + IntText(count) + " " + (count == 1 ? k.one : k.many) +
                    ": layer group " + IntText(g[1]) + ", layer " + IntText(g[2]) +
                    ", colour " + IntText(g[3]) + ", line type " + IntText(g[4]) +
                    ", line width " + IntText(g[5]);
    if (g[6] != 0) s += ", attribute bits " + IntText(g[6]);
    if (g[7] != 0) s += ", indicated point " + IntText(g[7]);
    // Fill 0 is black and must still be shown, hence the test against -1 and not against 0.
    if (g[8] >= 0) s += ", fill " + RgbHex(g[8]);
    return s + "\n";
}

}  // namespace

std::string DrawnReport(const TJGdata& d) {
    std::map<TGroup, int> groups;
    int total = 0;
    for (int i = 0; i < d.EntN; ++i) {
        VisitEntity(d, d.EntNo[static_cast<size_t>(i)], [&](const auto& kind, const auto& e) {
            const TJwwEntAttr& a = e.att;
            // The order of these integers must match the indexes in Describe. A new key starts
            // from 0.
            ++groups[TGroup{kind.code, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr, a.IPNo,
                            FillOf(e)}];
            // Counted inside the callback, so the total equals the sum of the group counts.
            ++total;
        });
    }
    std::string s = "drawn: " + IntText(total) + (total == 1 ? " entity\n" : " entities\n");
    for (const auto& [group, count] : groups) s += Describe(group, count);
    return s;
}
