// The loop cut of a chain of lines, on small chains drawn by hand.
#include <gtest/gtest.h>

#include <vector>

#include "app/offset/chain_loops.h"

namespace {

struct LoopCase {
    const char* what;
    std::vector<TChainPt> pts;
    std::vector<double> at;
    bool closed;
    std::vector<TChainPt> want;  // the points of the lines that remain
};

std::vector<TChainPt> PointsOf(const std::vector<TChainLine>& lines) {
    std::vector<TChainPt> pts;
    for (const TChainLine& l : lines) {
        if (pts.empty()) pts.push_back(l.from);
        EXPECT_EQ(pts.back().x, l.from.x) << "lines are not joined";
        EXPECT_EQ(pts.back().y, l.from.y) << "lines are not joined";
        pts.push_back(l.to);
    }
    return pts;
}

TEST(ChainLoops, EachLoopIsCutWhereItsLinesCross) {
    // Across x = 0..20 at y = 0, back over it from above and on below.
    const std::vector<TChainPt> loop = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {15, -5}};
    const LoopCase cases[] = {
        {"one loop", loop, {0, 10, 20, 30, 40}, false, {{0, 0}, {5, 0}, {5, -5}, {15, -5}}},
        {"a loop of exactly half a turn is still the part between",
         loop,
         {0, 60, 120, 180, 240},
         false,
         {{0, 0}, {5, 0}, {5, -5}, {15, -5}}},
        // Lines 0 and 3 are 210 degrees apart along the curve: the shorter
        // way round is through the gap between the ends, which are cut
        // off, and the chain closes where the two cross.
        {"an open chain whose ends cross closes there",
         loop,
         {0, 70, 140, 210, 280},
         false,
         {{5, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 0}}},
        {"touching is not crossing",
         {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 0}, {5, -5}},
         {0, 10, 20, 30, 40},
         false,
         {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 0}, {5, -5}}},
        {"a tail that does not close stays",
         {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 1}},
         {0, 10, 20, 30},
         false,
         {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 1}}},
        // The first line crosses the fourth and the sixth: the farthest wins,
        // and the loop inside it goes with it.
        {"nested loops",
         {{0, 0}, {20, 0}, {20, 4}, {15, 4}, {15, -2}, {10, -2}, {10, 3}, {0, 3}},
         {0, 10, 20, 30, 40, 50, 60},
         false,
         {{0, 0}, {10, 0}, {10, 3}, {0, 3}}},
        // A ring whose first line is the loop at the corner (0, 0), closed
        // by its last line, which crosses its second.
        {"a loop across a ring's start",
         {{2, 0}, {0, -2}, {0, 10}, {-10, 10}, {-10, 0}, {2, 0}},
         {10, 90, 180, 270, 350},
         true,
         {{0, 0}, {0, 10}, {-10, 10}, {-10, 0}, {0, 0}}},
    };
    for (const LoopCase& k : cases) {
        SCOPED_TRACE(k.what);
        TChain chain;
        chain.pts = k.pts;
        chain.at = k.at;
        chain.closed = k.closed;
        const std::vector<TChainPt> got = PointsOf(CutLoops(chain));
        ASSERT_EQ(got.size(), k.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].x, k.want[i].x) << "point " << i;
            EXPECT_DOUBLE_EQ(got[i].y, k.want[i].y) << "point " << i;
        }
    }
}

}  // namespace
