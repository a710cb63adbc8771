// The host's account of what a command drew.
#include "host/report.h"

#include <array>
#include <charconv>
#include <map>

#include "exchange/JwwGaibu.h"
#include "host/svg_canvas.h"

namespace {

struct TKind {
    const char* one;
    const char* many;
    const TJwwEntAttr& (*att)(const TJGdata&, int);
    // The fill colour of a solid, whose colour 10 stands for it; -1 for others.
    int32_t (*fill)(const TJGdata&, int);
};

int32_t NoFill(const TJGdata&, int) { return -1; }

template <auto List>
const TJwwEntAttr& AttOf(const TJGdata& d, int i) {
    return (d.*List)[static_cast<size_t>(i)].att;
}

template <auto List>
int32_t FillOf(const TJGdata& d, int i) {
    const auto& e = (d.*List)[static_cast<size_t>(i)];
    return e.att.Col == 10 ? e.Color : -1;
}

// Indexed by the entity kind code 1..15.
const TKind kKinds[] = {
    {"", "", nullptr, nullptr},
    {"line", "lines", AttOf<&TJGdata::EntLine>, NoFill},
    {"circle", "circles", AttOf<&TJGdata::EntCirc>, NoFill},
    {"arc or ellipse", "arcs and ellipses", AttOf<&TJGdata::EntArc>, NoFill},
    {"text", "texts", AttOf<&TJGdata::EntText>, NoFill},
    {"point", "points", AttOf<&TJGdata::EntPnt>, NoFill},
    {"mark", "marks", AttOf<&TJGdata::EntMark>, NoFill},
    {"dimension", "dimensions", AttOf<&TJGdata::EntDim>, NoFill},
    {"block insertion", "block insertions", AttOf<&TJGdata::EntBlk>, NoFill},
    {"two-corner solid", "two-corner solids", AttOf<&TJGdata::EntSld2>,
     FillOf<&TJGdata::EntSld2>},
    {"three-corner solid", "three-corner solids", AttOf<&TJGdata::EntSld3>,
     FillOf<&TJGdata::EntSld3>},
    {"four-corner solid", "four-corner solids", AttOf<&TJGdata::EntSld4>,
     FillOf<&TJGdata::EntSld4>},
    {"circular solid (sc)", "circular solids (sc)", AttOf<&TJGdata::EntSldC>,
     FillOf<&TJGdata::EntSldC>},
    {"circular solid (se)", "circular solids (se)", AttOf<&TJGdata::EntSldE>,
     FillOf<&TJGdata::EntSldE>},
    {"ring solid (so)", "ring solids (so)", AttOf<&TJGdata::EntSldO>,
     FillOf<&TJGdata::EntSldO>},
    {"ring solid (sg)", "ring solids (sg)", AttOf<&TJGdata::EntSldG>,
     FillOf<&TJGdata::EntSldG>},
};

// kind, layer group, layer, colour, line type, line width, attribute bits,
// indicated point, fill
using TGroup = std::array<int32_t, 9>;

std::string Int(int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Describe(const TGroup& g, int count) {
    const TKind& k = kKinds[g[0]];
    std::string s = "  " + Int(count) + " " + (count == 1 ? k.one : k.many) + ": layer group " +
                    Int(g[1]) + ", layer " + Int(g[2]) + ", colour " + Int(g[3]) +
                    ", line type " + Int(g[4]) + ", line width " + Int(g[5]);
    if (g[6] != 0) s += ", attribute bits " + Int(g[6]);
    if (g[7] != 0) s += ", indicated point " + Int(g[7]);
    if (g[8] >= 0) s += ", fill " + RgbHex(g[8]);
    return s + "\n";
}

}  // namespace

std::string DrawnReport(const TJGdata& d) {
    std::map<TGroup, int> groups;
    int total = 0;
    for (int i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        if (e.yn < 1 || e.yn >= static_cast<int>(std::size(kKinds))) continue;
        const TKind& k = kKinds[e.yn];
        const TJwwEntAttr& a = k.att(d, e.no);
        ++groups[TGroup{e.yn, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr, a.IPNo, k.fill(d, e.no)}];
        ++total;
    }
    std::string s = "drawn: " + Int(total) + (total == 1 ? " entity\n" : " entities\n");
    for (const auto& [group, count] : groups) s += Describe(group, count);
    return s;
}
