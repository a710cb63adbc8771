// Which lines of a chain cross each other: a sweep over the lines sorted
// along the chain's longer extent, so that only lines whose extents overlap
// are compared.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/offset/chain_loops.h"

// Whether the interiors of the segments a0-a1 and b0-b1 cross; touching or
// overlapping is not crossing.
bool SegmentsCross(TChainPt a0, TChainPt a1, TChainPt b0, TChainPt b1);

// Every pair (i, j), i < j, of lines of the chain that cross and are not
// neighbours (in a closed chain the last line neighbours the first).
std::vector<std::pair<int32_t, int32_t>> CrossingLines(const TChain& chain);
