// An offset chain read back from the commands that the offset geometry
// writes, and the plain geometry that its tests measure it with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/offset/chain_point.h"
#include "app/offset/offset.h"
#include "common/MyFunc.h"

namespace offset_chain {

using Pt = TChainPt;

// One written command: its keyword ("" for a bare line) and its numbers.
struct Command {
    std::u16string keyword;
    std::vector<double> v;
};

inline std::vector<Command> Commands(const TJGdata& jg) {
    std::vector<Command> out;
    for (int i = 0; i < jg.t_MemN; ++i) {
        std::u16string_view line = jg.t_Mem[i];
        Command c;
        size_t start = 0;
        while (start <= line.size()) {
            size_t end = line.find(u' ', start);
            if (end == std::u16string_view::npos) end = line.size();
            std::u16string_view field = line.substr(start, end - start);
            if (start == 0 && !field.empty() && (field[0] < u'0' || field[0] > u'9') &&
                field[0] != u'-' && field[0] != u'.')
                c.keyword = field;
            else
                c.v.push_back(StrToFloatN(field));
            start = end + 1;
        }
        out.push_back(c);
    }
    return out;
}

// The bare lines of the output as a chain of points: every line's start,
// then the last line's end. Each line starts exactly where the one before
// ended, to the last written digit.
inline std::vector<Pt> Chain(const std::vector<Command>& cmds) {
    std::vector<Pt> pts;
    for (const Command& c : cmds) {
        EXPECT_EQ(c.keyword, u"");
        EXPECT_EQ(c.v.size(), 4u);
        if (c.v.size() != 4) return pts;
        if (!pts.empty()) {
            EXPECT_EQ(pts.back().x, c.v[0]) << "lines are not joined";
            EXPECT_EQ(pts.back().y, c.v[1]) << "lines are not joined";
        } else {
            pts.push_back({c.v[0], c.v[1]});
        }
        pts.push_back({c.v[2], c.v[3]});
    }
    return pts;
}

inline TJwwEntArc Arc(double cx, double cy, double cr, double sa, double ea, double he,
                      double ka) {
    TJwwEntArc a;
    a.cx = cx;
    a.cy = cy;
    a.cr = cr;
    a.sa = sa;
    a.ea = ea;
    a.he = he;
    a.ka = ka;
    return a;
}

inline Pt On(const TJwwEntArc& a, double t) {
    Pt p;
    EllipsePtDeg(a.cx, a.cy, a.cr, a.he, a.ka, t, p.x, p.y);
    return p;
}

// Signed distance of p from the line a->b, positive on its left.
inline double SideDistance(Pt a, Pt b, Pt p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return (dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

// p moved across the chord a->b to its right by d.
inline Pt MovedAcross(Pt a, Pt b, Pt p, double d) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return {p.x + dy / len * d, p.y - dx / len * d};
}

inline double Orient(Pt a, Pt b, Pt c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether the interiors of the two segments cross; touching is not crossing.
inline bool SegmentsCross(Pt a0, Pt a1, Pt b0, Pt b1) {
    const double o1 = Orient(a0, a1, b0), o2 = Orient(a0, a1, b1);
    const double o3 = Orient(b0, b1, a0), o4 = Orient(b0, b1, a1);
    return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

// The pairs of non-adjacent lines of a chain of points that cross; a closed
// chain's last line is adjacent to its first.
inline int CrossingPairs(const std::vector<Pt>& pts, bool closed) {
    const int m = static_cast<int>(pts.size()) - 1;
    int pairs = 0;
    for (int i = 0; i < m; ++i)
        for (int j = i + 2; j < m; ++j)
            if (!(closed && i == 0 && j == m - 1) &&
                SegmentsCross(pts[i], pts[i + 1], pts[j], pts[j + 1]))
                ++pairs;
    return pairs;
}

// How many lines run straight back along the line before them: the turn
// between the two is within a millionth of a radian of half a turn.
inline int LinesRunningBack(const std::vector<Pt>& pts) {
    int back = 0;
    for (size_t i = 0; i + 2 < pts.size(); ++i) {
        const double ux = pts[i + 1].x - pts[i].x, uy = pts[i + 1].y - pts[i].y;
        const double vx = pts[i + 2].x - pts[i + 1].x, vy = pts[i + 2].y - pts[i + 1].y;
        const double dot = ux * vx + uy * vy, cross = ux * vy - uy * vx;
        if (dot < 0 && std::fabs(cross) <= 1e-6 * std::fabs(dot)) ++back;
    }
    return back;
}

}  // namespace offset_chain
