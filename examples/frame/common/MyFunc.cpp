/*
 * Turns a box's sides into a margin: 300 by 100 gives 15, 10 by 10 gives 1.
 */
#include "common/MyFunc.h"

#include <algorithm>

double FrameMargin(double width, double height) {
    return std::max(1.0, std::max(width, height) / 20);
}
